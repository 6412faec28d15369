/*
 * Hands literal answers to the readers in WebServiceProtocol and compares what they return, then
 * checks the bodies built for sending. A function ending in _data fills a table, and Qt Test runs
 * the function of the same name once for each of its rows, so the column names in addColumn and
 * QFETCH have to agree. An empty optional stands for a refused answer, and the tests keep it apart
 * from an answer that was read but holds nothing. Attempts are checked in both directions, as JSON
 * written and as JSON read. The class has no members, so no test depends on another having run.
 */
#include "classes/WebServiceProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// The readers of the web service's answers: every shape other than the expected one reads as
// nothing, so that no half-read answer reaches the store or the login.
class TestWebServiceProtocol : public QObject
{
    Q_OBJECT

private slots:
    void deviceId_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected"); // 0: no device id
        QTest::newRow("plain") << QByteArray("57") << 57;
        // Leading white space and a plus sign are passed over, and the line end after the digits
        // does no harm.
        QTest::newRow("white space and sign") << QByteArray(" \n+57\r\n") << 57;
        // Reading stops at the first character that is no digit; text in front of the digits, as
        // in "id 57" below, leaves no id at all.
        QTest::newRow("digits then text") << QByteArray("57 created") << 57;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no digits") << QByteArray("error") << 0;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("negative") << QByteArray("-3") << 0;
        QTest::newRow("text first") << QByteArray("id 57") << 0;
        // 99999999999 is above 2147483647, the largest int, and has to read as no id rather than
        // as a wrapped or cut-off number.
        QTest::newRow("beyond int") << QByteArray("99999999999") << 0;
    }
    void deviceId()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        // value_or turns the empty optional into 0, which is free to mean "no id" because a body
        // of "0" is refused as well.
        QCOMPARE(WebServiceProtocol::readDeviceId(body).value_or(0), expected);
    }

    void accounts_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Tells a body that is no array, which gives an empty optional, from an array whose
        // entries were all left out, which gives a list without accounts.
        QTest::addColumn<bool>("isArray");
        QTest::addColumn<QList<int>>("ids");
        // The second entry has a member the reader does not know; that does not disqualify it, so
        // 5 is still expected.
        QTest::newRow("two") << QByteArray(
                                    R"([{"id":4,"firstName":"A","lastName":"B","testGroupDescription":"Car"},
            {"id":5,"firstName":"A","lastName":"B","testGroupDescription":"Bike","extra":1}])")
                             << true << QList<int>{4, 5};
        QTest::newRow("empty array") << QByteArray("[]") << true << QList<int>{};
        QTest::newRow("object") << QByteArray(R"({"id":4})") << false << QList<int>{};
        QTest::newRow("not JSON") << QByteArray("<html>") << false << QList<int>{};
        // An unusable entry is left out, but the answer still counts as an array.
        // readVideoAttempts is stricter: there one bad entry refuses the whole answer.
        QTest::newRow("id not a number") << QByteArray(R"([{"id":"4","firstName":"A","lastName":"B",
            "testGroupDescription":"Car"}])")
                                         << true << QList<int>{};
        QTest::newRow("id zero or less") << QByteArray(R"([{"id":0,"firstName":"A","lastName":"B",
            "testGroupDescription":"Car"},{"id":-1,"firstName":"A","lastName":"B","testGroupDescription":"Car"}])")
                                         << true << QList<int>{};
        // 4.5 is a valid JSON number, so checking for a number is not enough; the id must also be
        // whole, or it would be cut down to 4, another account's id.
        QTest::newRow("fractional id") << QByteArray(R"([{"id":4.5,"firstName":"A","lastName":"B",
            "testGroupDescription":"Car"}])")
                                       << true << QList<int>{};
        QTest::newRow("name missing")
            << QByteArray(R"([{"id":4,"lastName":"B","testGroupDescription":"Car"}])") << true
            << QList<int>{};
        QTest::newRow("entry not an object") << QByteArray("[4, null]") << true << QList<int>{};
    }
    void accounts()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isArray);
        QFETCH(QList<int>, ids);
        const std::optional<QList<AccountRecord>> accounts = WebServiceProtocol::readAccounts(body);
        // Compared before value_or is used below, which makes a refused answer and an empty list
        // look alike.
        QCOMPARE(accounts.has_value(), isArray);
        QList<int> read;
        for (const AccountRecord &account : accounts.value_or(QList<AccountRecord>{}))
            read.append(account.id);
        QCOMPARE(read, ids);
    }

    void pushedAttemptsCarryExactlyTheSixMembers()
    {
        // The last value of each attempt is its date in seconds. The second attempt differs in
        // having no clicks and in being marked as cheated, so both states of hasCheated are
        // written.
        const QByteArray json = WebServiceProtocol::attemptsJson(
            {{7, 600, 4, u"12.5,20"_s, false, 1766000000}, {8, 602, 0, QString(), true, 1766000100}});
        const QJsonArray array = QJsonDocument::fromJson(json).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject first = array.at(0).toObject();
        // QJsonObject returns its keys sorted, hence the alphabetical list. Comparing the whole
        // list makes a member too many fail as surely as a missing one.
        QCOMPARE(first.keys(), (QStringList{u"attemptDate"_s, u"clicks"_s, u"hasCheated"_s, u"id"_s,
                                            u"score"_s, u"testModeVideoId"_s}));
        QCOMPARE(first.value(u"clicks").toString(), u"12.5,20"_s);
        QCOMPARE(first.value(u"attemptDate").toInteger(), 1766000000);
        QVERIFY(array.at(1).toObject().value(u"hasCheated").toBool());
        QCOMPARE(array.at(1).toObject().value(u"clicks").toString(), QString());
        // Without attempts the body is still a JSON array, not an empty text.
        QCOMPARE(WebServiceProtocol::attemptsJson({}), QByteArray("[]"));
    }

    void pulledAttempts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count"); // -1: not an answer to store
        // A complete entry that the rows below repeat or combine with a broken one.
        const QByteArray good = R"({"id":3,"testModeVideoId":600,"score":4,"clicks":"1.5","hasCheated":false,
            "attemptDate":1766000000})";
        QTest::newRow("two") << "[" + good + "," + good + "]" << 2;
        // 0 and -1 differ here: an empty array is a proper answer with nothing in it.
        QTest::newRow("empty") << QByteArray("[]") << 0;
        QTest::newRow("not an array") << good << -1;
        QTest::newRow("not JSON") << QByteArray("[{") << -1;
        QTest::newRow("score as text")
            << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":"4","clicks":"",
            "hasCheated":false,"attemptDate":1}])")
            << -1;
        QTest::newRow("clicks as number")
            << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,"clicks":1.5,
            "hasCheated":false,"attemptDate":1}])")
            << -1;
        QTest::newRow("hasCheated as number") << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,
            "clicks":"","hasCheated":0,"attemptDate":1}])")
                                              << -1;
        QTest::newRow("remote id that reads as local") << QByteArray(R"([{"id":-1,"testModeVideoId":600,
            "score":4,"clicks":"","hasCheated":false,"attemptDate":1}])")
                                                       << -1;
        // The good entry is given up along with the empty object, so a partly usable answer never
        // yields a shorter list.
        QTest::newRow("one bad among good") << "[" + good + ",{}]" << -1;
        QTest::newRow("date with a fraction") << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,
            "clicks":"","hasCheated":false,"attemptDate":1.5}])")
                                              << -1;
        // 1e300 passes as a whole number but lies far beyond the 9.2e18 or so that qint64 can
        // hold, and converting such a double is undefined in C++. The range has to be checked
        // before the conversion.
        QTest::newRow("date beyond any clock") << QByteArray(R"([{"id":3,"testModeVideoId":600,"score":4,
            "clicks":"","hasCheated":false,"attemptDate":1e300}])")
                                               << -1;
    }
    void pulledAttempts()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        const std::optional<QList<VideoAttempt>> attempts = WebServiceProtocol::readVideoAttempts(body);
        // Folds the empty optional into -1 so that one column covers both outcomes. The cast gives
        // both branches the type of count, which QCOMPARE requires.
        QCOMPARE(attempts ? int(attempts->size()) : -1, count);
    }

    // Seconds past 2038 no longer fit 32 bits; they travel both ways unchanged.
    void datesPast2038TravelWhole()
    {
        // Above 2147483647, the largest signed 32-bit number, so passing through an int anywhere
        // on the way would change it.
        const qint64 in2100 = 4102444800;
        const QByteArray json = WebServiceProtocol::attemptsJson({{7, 600, 4, QString(), false, in2100}});
        QCOMPARE(QJsonDocument::fromJson(json).array().at(0).toObject().value(u"attemptDate").toInteger(),
                 in2100);
        const std::optional<QList<VideoAttempt>> read = WebServiceProtocol::readVideoAttempts(
            R"([{"id":3,"testModeVideoId":600,"score":4,"clicks":"","hasCheated":false,"attemptDate":4102444800}])");
        // A failed QVERIFY leaves the function, so at(0) below is reached only with exactly one
        // attempt.
        QVERIFY(read && read->size() == 1);
        QCOMPARE(read->at(0).attemptDate, in2100);
    }

    void videoFileFields_data()
    {
        QTest::addColumn<int>("videoId");
        QTest::addColumn<int>("volume");
        // Whether the two profile alias fields are expected after the three that are sent in every
        // row.
        QTest::addColumn<bool>("profiles");
        QTest::newRow("a clip of volume 6") << 1101 << 6 << false;
        // Video 474 gets the profile fields although clip 1101 of the same volume does not, so the
        // choice depends on the id as well as on the volume.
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
        if (profiles)
            expected += {{u"BaseClientProfileAlias"_s, u"DESKTOP_FLV"_s},
                         {u"ClientProfileAlias"_s, u"DESKTOP_FLV_MEDIUM"_s}};
        QCOMPARE(WebServiceProtocol::videoFileFields(u"demo"_s, u"pw"_s, videoId, volume), expected);
    }

    void formBodyEscapesEveryValue()
    {
        // A bare & or = would end the value early, and a bare + would be decoded as a space. The
        // space itself becomes %20, and é becomes the two bytes of its UTF-8 form, C3 and A9.
        QCOMPARE(WebClient::encodeForm({{u"username"_s, u"a b&c=d"_s}, {u"password"_s, u"p+%é"_s}}),
                 QByteArray("username=a%20b%26c%3Dd&password=p%2B%25%C3%A9"));
    }
};

QTEST_GUILESS_MAIN(TestWebServiceProtocol)
#include "tst_webserviceprotocol.moc"
