/*
 * Checks the calls that turn answer bodies of the web service into values and values into request
 * bodies, working on bytes in memory without a network. Qt Test runs a function that has a partner
 * ending in _data once for each row of that partner's table, and the function fetches its columns
 * by name. The readers are judged by what they hand back: an optional for the device id and for
 * the pulled attempts, a parse flag beside a list for the accounts. The writers are judged by
 * parsing their JSON again or by comparing exact bytes or fields.
 */
#include "webservice/WebServiceProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// The readers of the web service's answers: an entry that cannot be used is left out and the others
// read, a body of the wrong shape reads as nothing, so that no half-read value reaches the store or
// the login.
class TestWebServiceProtocol : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the number rule: leading white space and a plus sign are passed over, reading
    // stops at the first character after the digits, and the result must be above 0 and fit an
    // int. So "57 created" gives 57, "id 57" gives nothing because text comes first, and
    // 99999999999 is refused because it exceeds 2147483647.
    void deviceId_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected"); // 0: no device id
        QTest::newRow("plain") << QByteArray("57") << 57;
        QTest::newRow("white space and sign") << QByteArray(" \n+57\r\n") << 57;
        QTest::newRow("digits then text") << QByteArray("57 created") << 57;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no digits") << QByteArray("error") << 0;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("negative") << QByteArray("-3") << 0;
        QTest::newRow("text first") << QByteArray("id 57") << 0;
        QTest::newRow("beyond int") << QByteArray("99999999999") << 0;
    }
    void deviceId()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        // The table can use 0 as its marker for an empty optional because 0 is not accepted as a
        // device id.
        QCOMPARE(WebServiceProtocol::readDeviceId(body).value_or(0), expected);
    }

    void accounts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isJson");
        QTest::addColumn<QStringList>("accounts"); // id:first:last:type
        // The unknown member "extra" must not cost the second entry its place.
        QTest::newRow("two") << QByteArray(
                                    R"([{"id":4,"firstName":"A","lastName":"B","testGroupDescription":"Car"},
            {"id":5,"firstName":"A","lastName":"B","testGroupDescription":"Bike","extra":1}])")
                             << true << QStringList{u"4:A:B:Car"_s, u"5:A:B:Bike"_s};
        QTest::newRow("empty array") << QByteArray("[]") << true << QStringList{};
        QTest::newRow("object") << QByteArray(R"({"id":4})") << true << QStringList{};
        // A bare value is still JSON, so isJson stays true with no accounts. The flag separates a
        // body of the wrong shape from one that does not parse.
        QTest::newRow("null") << QByteArray("null") << true << QStringList{};
        QTest::newRow("a number") << QByteArray("0") << true << QStringList{};
        QTest::newRow("a string") << QByteArray(R"( "x" )") << true << QStringList{};
        QTest::newRow("not JSON") << QByteArray("<html>") << false << QStringList{};
        QTest::newRow("empty") << QByteArray() << false << QStringList{};
        // Anything but white space after the first complete value makes the whole body invalid,
        // even when that first value is a good array.
        QTest::newRow("two values") << QByteArray("1,2") << false << QStringList{};
        QTest::newRow("an array then more") << QByteArray("[] []") << false << QStringList{};
        QTest::newRow("cut short") << QByteArray(R"([{"id":4)") << false << QStringList{};
        // The id is not converted or rounded: the text "4", the fraction 4.5 and numbers below 1
        // each cost the entry its place in the list.
        QTest::newRow("id not a number") << QByteArray(R"([{"id":"4","firstName":"A","lastName":"B",
            "testGroupDescription":"Car"}])")
                                         << true << QStringList{};
        QTest::newRow("id zero or less") << QByteArray(R"([{"id":0,"firstName":"A","lastName":"B",
            "testGroupDescription":"Car"},{"id":-1,"firstName":"A","lastName":"B","testGroupDescription":"Car"}])")
                                         << true << QStringList{};
        QTest::newRow("fractional id") << QByteArray(R"([{"id":4.5,"firstName":"A","lastName":"B",
            "testGroupDescription":"Car"}])")
                                       << true << QStringList{};
        // The id alone is required. A name or type that is missing, null or not text reads as
        // empty, so {"id":4} comes out as "4:::".
        QTest::newRow("names and type missing")
            << QByteArray(R"([{"id":4}])") << true << QStringList{u"4:::"_s};
        QTest::newRow("names null, type a number")
            << QByteArray(R"([{"id":4,"firstName":null,"lastName":null,"testGroupDescription":7}])") << true
            << QStringList{u"4:::"_s};
        QTest::newRow("entries not objects beside one")
            << QByteArray(R"([4, null, {"id":6,"lastName":"L"}])") << true << QStringList{u"6::L:"_s};
    }
    void accounts()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isJson);
        QFETCH(QStringList, accounts);
        const WebServiceProtocol::AccountsAnswer answer = WebServiceProtocol::readAccounts(body);
        QCOMPARE(answer.isJson, isJson);
        QStringList read;
        // The id fills %1 first; the three texts then go in with one arg call, so a percent sign
        // and digit inside a name would not be taken for a place marker.
        for (const AccountRecord &account : answer.accounts)
            read.append(u"%1:%2:%3:%4"_s.arg(account.id)
                            .arg(account.firstName, account.lastName, account.testGroupDescription));
        QCOMPARE(read, accounts);
    }

    void pushedAttemptsCarryExactlyTheSixMembers()
    {
        const QByteArray json = WebServiceProtocol::attemptsJson(
            {{7, 600, 4, u"12.5,20"_s, false, 1766000000}, {8, 602, 0, QString(), true, 1766000100}});
        const QJsonArray array = QJsonDocument::fromJson(json).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject first = array.at(0).toObject();
        // keys() returns the names sorted, so the expected list is alphabetical whatever order
        // they were written in. Comparing the whole list catches an extra member as well as a lost
        // one.
        QCOMPARE(first.keys(), (QStringList{u"attemptDate"_s, u"clicks"_s, u"hasCheated"_s, u"id"_s,
                                            u"score"_s, u"testModeVideoId"_s}));
        QCOMPARE(first.value(u"clicks").toString(), u"12.5,20"_s);
        QCOMPARE(first.value(u"attemptDate").toInteger(), 1766000000);
        QVERIFY(array.at(1).toObject().value(u"hasCheated").toBool());
        QCOMPARE(array.at(1).toObject().value(u"clicks").toString(), QString());
        QCOMPARE(WebServiceProtocol::attemptsJson({}), QByteArray("[]"));
    }

    void pulledAttempts_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An empty array is a good answer with count 0, while -1 stands for an empty optional.
        // Keeping them apart lets a caller tell "no attempts" from "no usable answer".
        QTest::addColumn<int>("count"); // -1: not an answer to store
        QTest::addColumn<int>("skipped");
        const QByteArray good = R"({"id":3,"testModeVideoId":600,"score":4,"clicks":"1.5","hasCheated":false,
            "attemptDate":1766000000})";
        QTest::newRow("two") << "[" + good + "," + good + "]" << 2 << 0;
        QTest::newRow("empty") << QByteArray("[]") << 0 << 0;
        QTest::newRow("not an array") << good << -1 << 0;
        QTest::newRow("not JSON") << QByteArray("[{") << -1 << 0;
        QTest::newRow("null") << QByteArray("null") << -1 << 0;
        // A value of the wrong JSON type is not converted. The entry is left out and counted in
        // skipped, while the answer as a whole still counts as read.
        QTest::newRow("score as text")
            << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":"4","clicks":"",
            "hasCheated":false,"attemptDate":1}])")
            << 0 << 1;
        QTest::newRow("clicks null") << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,"clicks":null,
            "hasCheated":false,"attemptDate":1}])")
                                     << 0 << 1;
        QTest::newRow("hasCheated as number") << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,
            "clicks":"","hasCheated":0,"attemptDate":1}])")
                                              << 0 << 1;
        QTest::newRow("remote id that reads as local") << QByteArray(R"([{"id":-1,"testModeVideoId":600,
            "score":4,"clicks":"","hasCheated":false,"attemptDate":1}])")
                                                       << 0 << 1;
        QTest::newRow("id of 0") << QByteArray(R"([{"id":0,"testModeVideoId":600,
            "score":4,"clicks":"","hasCheated":false,"attemptDate":1}])")
                                 << 0 << 1;
        // The bad entries stand between and after good ones, to show that reading goes on past
        // them: {} and 7 are skipped, both copies of the good attempt are kept.
        QTest::newRow("one bad among good") << "[" + good + ",{}," + good + ",7]" << 2 << 2;
        QTest::newRow("date with a fraction") << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,
            "clicks":"","hasCheated":false,"attemptDate":1.5}])")
                                              << 0 << 1;
        // 1e300 has no fraction, so a test for whole numbers alone would let it pass. It is far
        // outside 64 bits, and C++ leaves the result of such a conversion undefined.
        QTest::newRow("date beyond any clock") << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,
            "clicks":"","hasCheated":false,"attemptDate":1e300}])")
                                               << 0 << 1;
    }
    void pulledAttempts()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(int, skipped);
        const std::optional<WebServiceProtocol::PulledAttempts> pulled =
            WebServiceProtocol::readVideoAttempts(body);
        // An empty optional has no skipped count to read, so it is compared as count -1 with
        // skipped 0.
        QCOMPARE(pulled ? int(pulled->attempts.size()) : -1, count);
        QCOMPARE(pulled ? pulled->skipped : 0, skipped);
    }

    // Seconds past 2038 no longer fit 32 bits; they travel both ways unchanged.
    void datesPast2038TravelWhole()
    {
        // 4102444800 is above 2147483647, the largest signed 32-bit value; squeezed into an int it
        // would usually wrap to -192522496. As a JSON number it is still exact, being well below 2
        // to the 53rd.
        const qint64 in2100 = 4102444800;
        const QByteArray json = WebServiceProtocol::attemptsJson({{7, 600, 4, QString(), false, in2100}});
        QCOMPARE(QJsonDocument::fromJson(json).array().at(0).toObject().value(u"attemptDate").toInteger(),
                 in2100);
        const std::optional<WebServiceProtocol::PulledAttempts> read = WebServiceProtocol::readVideoAttempts(
            R"([{"id":3,"testModeVideoId":600,"score":4,"clicks":"","hasCheated":false,"attemptDate":4102444800}])");
        // This check must come before at(0): a failed QVERIFY returns from the function, so
        // neither an empty optional nor an empty list is read.
        QVERIFY(read && read->attempts.size() == 1);
        QCOMPARE(read->attempts.at(0).attemptDate, in2100);
    }

    void videoFileFields_data()
    {
        QTest::addColumn<int>("videoId");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("profiles");
        // The first two rows share volume 6 and differ in the profile fields, so the volume alone
        // does not decide: video 474 gets them there, video 1101 does not.
        QTest::newRow("a clip of volume 6") << 1101 << 6 << false;
        QTest::newRow("the introduction in volume 6") << 474 << 6 << true;
        QTest::newRow("a clip of volume 1") << 500 << 1 << true;
    }
    void videoFileFields()
    {
        QFETCH(int, videoId);
        QFETCH(int, volume);
        QFETCH(bool, profiles);
        WebFormFields expected{
            {u"Username"_s, u"demo"_s}, {u"Password"_s, u"pw"_s}, {u"VideoId"_s, QString::number(videoId)}};
        // The two profile aliases follow the three fields that every request here carries.
        if (profiles)
            expected += {{u"BaseClientProfileAlias"_s, u"DESKTOP_FLV"_s},
                         {u"ClientProfileAlias"_s, u"DESKTOP_FLV_MEDIUM"_s}};
        QCOMPARE(WebServiceProtocol::videoFileFields(u"demo"_s, u"pw"_s, videoId, volume), expected);
    }

    void formBodyEscapesEveryValue()
    {
        // A bare & would start a new field, a bare + would be read as a space, and a bare % would
        // start an escape. A space becomes %20, and é is escaped as its two UTF-8 bytes, C3 and
        // A9.
        QCOMPARE(WebClient::encodeForm({{u"username"_s, u"a b&c=d"_s}, {u"password"_s, u"p+%é"_s}}),
                 QByteArray("username=a%20b%26c%3Dd&password=p%2B%25%C3%A9"));
    }
};

// The guiless main makes a QCoreApplication, so the test runs without a display. The moc file has
// to be included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestWebServiceProtocol)
#include "tst_webserviceprotocol.moc"
