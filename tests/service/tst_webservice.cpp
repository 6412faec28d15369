// The stand-in web service over real HTTPS: each request's answers, its refusals, the attempt store's
// idempotency and pull filter, video files inside and outside the folder, and every test fault.
#include "ServiceFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString USER = u"demo"_s;
// The space, plus and ampersand test the form encoding: unescaped, a plus would be read as a space
// and an ampersand would end the field, and the password would no longer match.
const QString PASSWORD = u"secret pass+word&"_s;
const QString OTHER_USER = u"other"_s;
const QString OTHER_PASSWORD = u"other-password"_s;
const QString FILES_ONLY_USER = u"local_user"_s;
const QString FILES_ONLY_PASSWORD = u"files only"_s;
// CAR and BIKE are two accounts under one user name and password, while OTHER_CAR belongs to a
// different user. Tests use the first pair to separate accounts and the last to separate users.
constexpr qint64 CAR = 101;
constexpr qint64 BIKE = 102;
constexpr qint64 OTHER_CAR = 201;
constexpr qint64 SEEDED_DEVICE = 9001;
// A category id, not a volume number: pull() sends it as videoCategoryId, and the metadata written
// in initTestCase() also gives id 14 to Volume 6.
constexpr int VOLUME_6 = 14;
constexpr int VOLUME_1 = 9;
// 200 MiB, or 209,715,200 bytes: large enough that a service holding the whole file in memory
// would show it clearly in its peak.
constexpr qint64 BIG_FILE_SIZE = 200LL * 1024 * 1024;

// Builds one valid attempt as JSON text. The date follows the local id, so local id 2 gives
// 1766000102. The compact form has no spaces, and badAttemptsStoreNothing_data() depends on that
// when it replaces pieces such as the score by their exact text.
QByteArray pushedAttempt(qint64 localId, qint64 videoId)
{
    return QJsonDocument(QJsonObject{{u"id"_s, localId},
                                     {u"testModeVideoId"_s, videoId},
                                     {u"score"_s, 3},
                                     {u"clicks"_s, u"19.05,20.5"_s},
                                     {u"hasCheated"_s, false},
                                     {u"attemptDate"_s, 1766000100 + localId}})
        .toJson(QJsonDocument::Compact);
}

// Keeps the array's order, so a comparison with the result checks order as well as content. A
// member that is absent or not an integer gives 0 and still takes a place in the list, so it shows
// up as a mismatch.
QList<qint64> idsOf(const QJsonArray &array, const QString &member)
{
    QList<qint64> ids;
    for (const QJsonValue &value : array)
        ids.append(value[member].toInteger());
    return ids;
}

} // namespace

// The tests share two running services, and attempts pushed by one stay in the store for the next.
// A test therefore makes a device of its own and counts what that device stored, or works its
// expectation out from the store as it stands. Faults and the request log are shared in the same
// way.
class TestWebService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listAccounts_data();
    void listAccounts();
    void malformedRequestsAreRefused_data();
    void malformedRequestsAreRefused();
    void createDevice_data();
    void createDevice();
    void pushIsIdempotent();
    void pullFilters();
    void attemptRequestsCheckTheDevice_data();
    void attemptRequestsCheckTheDevice();
    void badAttemptsStoreNothing_data();
    void badAttemptsStoreNothing();
    void videoFile();
    void videoFileStaysInsideItsFolder_data();
    void videoFileStaysInsideItsFolder();
    void largeVideoFileStreams();
    void faults_data();
    void faults();
    void cutVideoFile();
    void faultsRunOutAndClear();
    void seedIsIdempotent();
    void videoFileUserFetchesVideoFilesOnly();
    void demoSeedLetsTheLocalAccountFetchVideoFilesOnly();

private:
    // Reaches the account and attempt handlers of m_service. Video files have another base
    // address, which videoFileRequest() uses.
    ServiceClient::Reply call(const QString &handler, const ServiceClient::Fields &fields)
    {
        return m_service.client().post(QUrl(m_service.webServiceBaseUrl() + handler), fields);
    }
    // Takes the service as an argument because three are asked for files: the seeded one, the one
    // with files made here, and the one with the demo seed.
    ServiceClient::Reply videoFileRequest(ServiceFixture &service, const ServiceClient::Fields &fields)
    {
        return service.client().post(QUrl(service.videoServiceBaseUrl() + u"GetVideoFile.ashx"_s), fields);
    }
    // Returns the new device's id, or -1 when the service refuses. The refusal's status is lost
    // here, so tests that care about it make the request themselves.
    qint64 newDevice(const QString &username, const QString &password, qint64 accountId)
    {
        const auto reply = call(u"CreateUserDevice.ashx"_s, {{u"username"_s, username},
                                                             {u"password"_s, password},
                                                             {u"userDeviceId"_s, u"-1"_s},
                                                             {u"t"_s, u"1766000000000"_s},
                                                             {u"userId"_s, QString::number(accountId)}});
        return reply.status == 200 ? reply.body.toLongLong() : -1;
    }
    // Sends the text as it is, broken JSON included, and with the credentials of USER whichever
    // user the device belongs to.
    ServiceClient::Reply push(qint64 deviceId, const QByteArray &attemptsJson)
    {
        return call(u"PushVideoAttemptData.ashx"_s, {{u"attemptsJson"_s, QString::fromUtf8(attemptsJson)},
                                                     {u"userDeviceId"_s, QString::number(deviceId)},
                                                     {u"username"_s, USER},
                                                     {u"password"_s, PASSWORD}});
    }
    // The last seen id is exclusive: the reply starts after it, so 0 asks for everything the other
    // filters let through.
    ServiceClient::Reply pull(qint64 deviceId, qint64 lastSeenId, int categoryId)
    {
        return call(u"PullVideoAttemptData.ashx"_s, {{u"lastSeenId"_s, QString::number(lastSeenId)},
                                                     {u"userDeviceId"_s, QString::number(deviceId)},
                                                     {u"username"_s, USER},
                                                     {u"password"_s, PASSWORD},
                                                     {u"videoCategoryId"_s, QString::number(categoryId)}});
    }
    // Counts over the whole store and not per account, so 0 means that nothing was kept for the
    // device anywhere.
    qsizetype storedBy(qint64 deviceId)
    {
        const QList<qint64> devices = idsOf(m_service.attempts(), u"deviceId"_s);
        return devices.count(deviceId);
    }

    // The two seeded attempts are in different categories, video 1101 in volume 6 and video 500 in
    // volume 1, so a pull for either has something to leave out. The files-only user is absent
    // from the accounts on purpose of the test: its rights must come from that separate list.
    ServiceFixture m_service{ServiceFixture::Options{
        .accounts = {{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s},
                     {BIKE, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Bike"_s},
                     {OTHER_CAR, OTHER_USER, OTHER_PASSWORD, u"Alex"_s, u"Other"_s, u"Car"_s}},
        .attempts = {{CAR, SEEDED_DEVICE, 1, 1101, 4, u"12.3,20.1"_s, false, 1766000000},
                     {CAR, SEEDED_DEVICE, 2, 500, 5, u"13.4"_s, false, 1766000010}},
        .videoFileUsers = {{FILES_ONLY_USER, FILES_ONLY_PASSWORD}}}};

    // A second service whose metadata points at files made here: a large one, and two outside the folder.
    QTemporaryDir m_filesDir;
    // Created in initTestCase(), because its options name files that don't exist before then.
    // Declared after the folder, it is destroyed first, while its files are still there.
    std::unique_ptr<ServiceFixture> m_filesService;
};

void TestWebService::initTestCase()
{
    QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));

    QVERIFY(m_filesDir.isValid());
    QVERIFY(QDir(m_filesDir.path()).mkpath(u"app/assets/videos"_s));
    QFile big(m_filesDir.filePath(u"app/assets/videos/big.mp4"_s));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Growing the empty file fills it with zero bytes, which is the content
    // largeVideoFileStreams() expects, without building 200 MiB in memory.
    QVERIFY(big.resize(BIG_FILE_SIZE));
    big.close();
    // This file lies beside the app folder, not in it. It really exists, so a refusal to serve it
    // can't be mistaken for a file that wasn't found.
    QFile outside(m_filesDir.filePath(u"outside.mp4"_s));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("not for clients");
    outside.close();
    QFile metadata(m_filesDir.filePath(u"VideoMetadata.xml"_s));
    QVERIFY(metadata.open(QIODevice::WriteOnly));
    // Video 1 is inside the folder. Video 2 starts in app/assets/videos and goes up three levels,
    // past videos, assets and app, which lands on outside.mp4. Video 3 names the same file by its
    // absolute path.
    metadata.write(R"(<categories><category id="14" displayName="Volume 6">
        <video id="1" isTestClip="1"><file url="assets/videos/big.mp4"/></video>
        <video id="2" isTestClip="1"><file url="assets/videos/../../../outside.mp4"/></video>
        <video id="3" isTestClip="1"><file url=")" +
                   m_filesDir.filePath(u"outside.mp4"_s).toUtf8() + R"("/></video>
        </category></categories>)");
    // The metadata must be flushed to disk before the service starts and reads it.
    metadata.close();
    m_filesService = std::make_unique<ServiceFixture>(
        ServiceFixture::Options{.accounts = {{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s}},
                                .attempts = {},
                                .metadataFile = metadata.fileName(),
                                .appFolder = m_filesDir.filePath(u"app"_s)});
    QVERIFY2(m_filesService->start(), qPrintable(m_filesService->errorString()));
}

void TestWebService::listAccounts_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QList<qint64>>("ids");

    QTest::newRow("every account of the user") << USER << PASSWORD << QList<qint64>{CAR, BIKE};
    // This is a real password, but another user's, so the service has to check it against the name
    // it came with. A failed login here is an empty list with status 200, where the other handlers
    // answer 401.
    QTest::newRow("wrong password") << USER << OTHER_PASSWORD << QList<qint64>{};
    QTest::newRow("unknown user") << u"nobody"_s << PASSWORD << QList<qint64>{};
}

void TestWebService::listAccounts()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QList<qint64>, ids);

    const auto reply = call(u"GetUserAccounts.ashx"_s, {{u"username"_s, username},
                                                        {u"password"_s, password},
                                                        {u"userDeviceId"_s, u"-1"_s},
                                                        {u"t"_s, u"1766000000000"_s}});
    QCOMPARE(reply.status, 200);
    const QJsonArray accounts = QJsonDocument::fromJson(reply.body).array();
    QCOMPARE(idsOf(accounts, u"id"_s), ids);
    // The one row with ids expects two of them, so index 1 is the BIKE account. Comparing the
    // whole object also fails on an extra member, such as a password that slipped into the answer.
    if (!ids.isEmpty()) {
        QCOMPARE(accounts[1].toObject(), (QJsonObject{{u"id"_s, BIKE},
                                                      {u"firstName"_s, u"Sam"_s},
                                                      {u"lastName"_s, u"Learner"_s},
                                                      {u"testGroupDescription"_s, u"Bike"_s}}));
    }
    // The log's last entry is the request just made. It holds a verdict in place of the password,
    // and an unknown user counts as a wrong password.
    const QJsonObject recorded = m_service.requests().last().toObject();
    QCOMPARE(recorded[u"handler"_s].toString(), u"GetUserAccounts.ashx"_s);
    QCOMPARE(recorded[u"fields"_s][u"password"_s].toString(),
             ids.isEmpty() ? u"<password wrong>"_s : u"<password ok>"_s);
}

void TestWebService::malformedRequestsAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ServiceClient::Fields>("fields");
    QTest::addColumn<int>("status");

    // The credentials are right in each row, so a refusal comes from the request's form and not
    // from the login.
    const ServiceClient::Fields credentials{{u"username"_s, USER}, {u"password"_s, PASSWORD}};
    QTest::newRow("accounts without t")
        << u"Remoting/GetUserAccounts.ashx"_s
        << (credentials + ServiceClient::Fields{{u"userDeviceId"_s, u"-1"_s}}) << 400;
    QTest::newRow("device with a word for userId")
        << u"Remoting/CreateUserDevice.ashx"_s
        << (credentials +
            ServiceClient::Fields{{u"userDeviceId"_s, u"-1"_s}, {u"t"_s, u"1"_s}, {u"userId"_s, u"Car"_s}})
        << 400;
    QTest::newRow("push without attemptsJson")
        << u"Remoting/PushVideoAttemptData.ashx"_s
        << (credentials + ServiceClient::Fields{{u"userDeviceId"_s, u"9001"_s}}) << 400;
    // An unknown category is an error, not an empty result: a known one without attempts gives
    // status 200 and an empty array, as pullFilters() shows.
    QTest::newRow("pull with an unknown category")
        << u"Remoting/PullVideoAttemptData.ashx"_s
        << (credentials + ServiceClient::Fields{{u"userDeviceId"_s, u"9001"_s},
                                                {u"lastSeenId"_s, u"0"_s},
                                                {u"videoCategoryId"_s, u"999"_s}})
        << 400;
    // The video handler wants Username and Password with capitals, as videoFile() sends them,
    // while the account and attempt handlers use lower case. The values here are right and the id
    // is known, so the spelling of the names is what fails.
    QTest::newRow("field names are case-sensitive")
        << u"Learning/Flash/API/1.0/GetVideoFile.ashx"_s
        << ServiceClient::Fields{{u"username"_s, USER}, {u"password"_s, PASSWORD}, {u"VideoId"_s, u"1101"_s}}
        << 400;
    QTest::newRow("unknown handler") << u"Remoting/GetEverything.ashx"_s << credentials << 404;
}

void TestWebService::malformedRequestsAreRefused()
{
    QFETCH(QString, path);
    QFETCH(ServiceClient::Fields, fields);
    QFETCH(int, status);

    // The rows carry the path from the service's root, because they cover handlers under both base
    // addresses.
    const auto reply = m_service.client().post(QUrl(m_service.baseUrl() + path), fields);
    // A broken connection is ruled out first, so that the status compared next is a real answer
    // from the service.
    QVERIFY2(!reply.faulted(), qPrintable(reply.errorString));
    QCOMPARE(reply.status, status);
}

// The two refusals differ: 401 means that the credentials are wrong, 403 that they are right but
// the account belongs to someone else.
void TestWebService::createDevice_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<qint64>("accountId");
    QTest::addColumn<int>("status");

    QTest::newRow("own account") << PASSWORD << BIKE << 200;
    QTest::newRow("wrong password") << OTHER_PASSWORD << CAR << 401;
    QTest::newRow("another user's account") << PASSWORD << OTHER_CAR << 403;
}

void TestWebService::createDevice()
{
    QFETCH(QString, password);
    QFETCH(qint64, accountId);
    QFETCH(int, status);

    const auto reply = call(u"CreateUserDevice.ashx"_s, {{u"username"_s, USER},
                                                         {u"password"_s, password},
                                                         {u"userDeviceId"_s, u"-1"_s},
                                                         {u"t"_s, u"1766000000000"_s},
                                                         {u"userId"_s, QString::number(accountId)}});
    QCOMPARE(reply.status, status);
    if (status == 200) {
        bool isNumber = false;
        QVERIFY(reply.body.toLongLong(&isNumber) > 0);
        QVERIFY(isNumber);
        // Asking again with the same fields must give another id. The other tests rely on this,
        // since they take a new device to be one without attempts.
        QVERIFY(newDevice(USER, PASSWORD, accountId) != reply.body.toLongLong());
    }
}

void TestWebService::pushIsIdempotent()
{
    const qint64 device = newDevice(USER, PASSWORD, CAR);
    // Local ids 1 and 2 are also used by the seeded device, so they identify an attempt within its
    // device and not across the store.
    const QByteArray attempts = '[' + pushedAttempt(1, 1103) + ',' + pushedAttempt(2, 1105) + ']';
    // The first round stores two attempts. The second repeats them, as a client would after losing
    // the reply, and must get the same OK while the count stays at 2 instead of reaching 4.
    for (int round = 0; round < 2; ++round) {
        const auto reply = push(device, attempts);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, "OK");
        QCOMPARE(storedBy(device), 2);
    }
    const QJsonArray stored = m_service.attempts();
    // The batch's second attempt is the newest in the store, so the order within a push is kept.
    // The pushed JSON names no account: the service takes it from the device.
    const QJsonObject last = stored.last().toObject();
    QCOMPARE(last[u"accountId"_s].toInteger(), CAR);
    QCOMPARE(last[u"localId"_s].toInteger(), 2);
    QCOMPARE(last[u"clicks"_s].toString(), u"19.05,20.5"_s);
}

void TestWebService::pullFilters()
{
    const qint64 deviceA = newDevice(USER, PASSWORD, CAR);
    const qint64 deviceB = newDevice(USER, PASSWORD, CAR);
    QCOMPARE(push(deviceA, '[' + pushedAttempt(1, 1107) + ',' + pushedAttempt(2, 1109) + ']').status, 200);
    QCOMPARE(push(deviceB, '[' + pushedAttempt(1, 1111) + ']').status, 200);

    // What each device should get: the account's volume 6 attempts that the other devices pushed.
    QList<qint64> forA;
    QList<qint64> forB;
    qint64 firstSeeded = 0;
    // The expectation is read from the store, because attempts pushed by earlier tests for the
    // same account belong in the answers too. On a fresh store, forB would hold the seeded attempt
    // and the two from device A, and forA the seeded one and the one from device B.
    for (const QJsonValue &value : m_service.attempts()) {
        const QJsonObject attempt = value.toObject();
        // The volume 6 videos used here have ids from 1101 up, so this bound drops the seeded
        // attempt for video 500, which belongs to volume 1.
        if (attempt[u"accountId"_s].toInteger() != CAR || attempt[u"testModeVideoId"_s].toInteger() < 1101)
            continue;
        const qint64 id = attempt[u"id"_s].toInteger();
        const qint64 device = attempt[u"deviceId"_s].toInteger();
        // Video 500 has been skipped by now, so this finds the seeded attempt for video 1101,
        // whose fields are compared below.
        if (device == SEEDED_DEVICE && firstSeeded == 0)
            firstSeeded = id;
        if (device != deviceA)
            forA.append(id);
        if (device != deviceB)
            forB.append(id);
    }

    const auto all = pull(deviceB, 0, VOLUME_6);
    QCOMPARE(all.status, 200);
    const QJsonArray pulled = QJsonDocument::fromJson(all.body).array();
    QCOMPARE(idsOf(pulled, u"id"_s), forB);
    // Ids must rise through the list: a client passes the last one it saw, and an unsorted answer
    // would make it miss attempts.
    QVERIFY(std::is_sorted(forB.begin(), forB.end()));
    // The seeded attempt comes first because it was stored before any test ran. The whole object
    // is compared, so the store's account, device and local ids must not be passed on.
    QCOMPARE(pulled.first().toObject(), (QJsonObject{{u"id"_s, firstSeeded},
                                                     {u"testModeVideoId"_s, 1101},
                                                     {u"score"_s, 4},
                                                     {u"clicks"_s, u"12.3,20.1"_s},
                                                     {u"hasCheated"_s, false},
                                                     {u"attemptDate"_s, 1766000000}}));
    QCOMPARE(idsOf(QJsonDocument::fromJson(pull(deviceA, 0, VOLUME_6).body).array(), u"id"_s), forA);
    // Passing the second id must give the list from the third on, which shows that the id itself
    // is excluded. The list has at least three entries, so the remainder isn't empty.
    QCOMPARE(idsOf(QJsonDocument::fromJson(pull(deviceB, forB[1], VOLUME_6).body).array(), u"id"_s),
             forB.mid(2));
    // Compared by video id and not by attempt id: the seeded attempt for video 500 is the one
    // volume 1 attempt.
    const QJsonArray volume1 = QJsonDocument::fromJson(pull(deviceB, 0, VOLUME_1).body).array();
    QCOMPARE(idsOf(volume1, u"testModeVideoId"_s), QList<qint64>{500});

    // BIKE has the same user and password as CAR, so this shows that attempts are kept apart by
    // account. Nothing to send is an empty array, not an empty body.
    const qint64 bikeDevice = newDevice(USER, PASSWORD, BIKE);
    QCOMPARE(pull(bikeDevice, 0, VOLUME_6).body, "[]");
}

void TestWebService::attemptRequestsCheckTheDevice_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("othersDevice");
    QTest::addColumn<int>("status");

    // Both handlers must make the same two checks, so each gets the same three rows. The 403 row
    // logs in correctly as USER but names a device of OTHER_USER.
    for (const QString &handler : {u"PushVideoAttemptData.ashx"_s, u"PullVideoAttemptData.ashx"_s}) {
        QTest::addRow("%s, wrong password", qPrintable(handler)) << handler << OTHER_PASSWORD << false << 401;
        QTest::addRow("%s, another user's device", qPrintable(handler)) << handler << PASSWORD << true << 403;
        QTest::addRow("%s, own device", qPrintable(handler)) << handler << PASSWORD << false << 200;
    }
}

void TestWebService::attemptRequestsCheckTheDevice()
{
    QFETCH(QString, handler);
    QFETCH(QString, password);
    QFETCH(bool, othersDevice);
    QFETCH(int, status);

    const qint64 device =
        othersDevice ? newDevice(OTHER_USER, OTHER_PASSWORD, OTHER_CAR) : newDevice(USER, PASSWORD, CAR);
    // One set of fields serves both handlers: each finds the ones it needs, and the extra ones
    // must not make it refuse.
    const auto reply =
        call(handler, {{u"attemptsJson"_s, u"["_s + QString::fromUtf8(pushedAttempt(1, 1101)) + u"]"_s},
                       {u"lastSeenId"_s, u"0"_s},
                       {u"videoCategoryId"_s, QString::number(VOLUME_6)},
                       {u"userDeviceId"_s, QString::number(device)},
                       {u"username"_s, USER},
                       {u"password"_s, password}});
    QCOMPARE(reply.status, status);
    // The device is new, so its count starts at 0. An accepted push makes it 1; a pull or a
    // refused push must leave it at 0.
    QCOMPARE(storedBy(device), handler.startsWith(u"Push"_s) && status == 200 ? 1 : 0);
}

void TestWebService::badAttemptsStoreNothing_data()
{
    QTest::addColumn<QByteArray>("attemptsJson");

    // The array rows put this valid attempt before the bad one. A service that stored attempts as
    // it read them would keep the first, so the expected count of 0 shows that a batch is taken
    // whole or not at all.
    const QByteArray valid = pushedAttempt(1, 1101);
    QTest::newRow("not JSON") << QByteArray("[{\"id\":1,");
    // The attempt itself is valid; what is missing is the array around it.
    QTest::newRow("an object") << valid;
    QTest::newRow("score as text") << '[' + valid + ',' +
                                          pushedAttempt(2, 1103).replace("\"score\":3", "\"score\":\"3\"") +
                                          ']';
    // The id becomes 2.5, which is a JSON number but not an integer, and must be refused and not
    // rounded.
    QTest::newRow("fractional id") << '[' + valid + ',' +
                                          pushedAttempt(2, 1103).replace("\"id\":2", "\"id\":2.5") + ']';
    // Renaming the member leaves the attempt without its clicks and with a name the service
    // doesn't know.
    QTest::newRow("no clicks") << '[' + valid + ',' +
                                      pushedAttempt(2, 1103).replace("\"clicks\"", "\"taps\"") + ']';
    // The word occurs once in the attempt's text, as the value of hasCheated, so nothing else
    // changes.
    QTest::newRow("hasCheated as a number")
        << '[' + valid + ',' + pushedAttempt(2, 1103).replace("false", "0") + ']';
    QTest::newRow("unknown video") << '[' + valid + ',' + pushedAttempt(2, 999) + ']';
    // Video 1102 exists but takes no attempts, unlike its neighbours 1101 and 1103, which other
    // tests push with success. Knowing the id is therefore not enough for the service.
    QTest::newRow("learn-mode video") << '[' + valid + ',' + pushedAttempt(2, 1102) + ']';
}

void TestWebService::badAttemptsStoreNothing()
{
    QFETCH(QByteArray, attemptsJson);

    const qint64 device = newDevice(USER, PASSWORD, CAR);
    const auto reply = push(device, attemptsJson);
    QCOMPARE(reply.status, 400);
    // The refusal has to carry some text, so that the sender can learn more than the status.
    QVERIFY(!reply.body.isEmpty());
    QCOMPARE(storedBy(device), 0);
}

void TestWebService::videoFile()
{
    // The file is read straight from the app folder, so that the bytes served can be compared with
    // the bytes on disk.
    QFile clip(QString::fromUtf8(HP_SERVICE_APP_FOLDER) + u"/assets/videos/DVSA_Introduction_2015_09.mp4"_s);
    QVERIFY2(clip.open(QIODevice::ReadOnly), qPrintable(clip.fileName()));
    const ServiceClient::Fields credentials{{u"Username"_s, USER}, {u"Password"_s, PASSWORD}};

    // With the log emptied, its first entry below is the request made next.
    m_service.clearRequests();
    const auto reply = videoFileRequest(
        m_service, credentials + ServiceClient::Fields{{u"VideoId"_s, u"474"_s},
                                                       {u"BaseClientProfileAlias"_s, u"DESKTOP_FLV"_s},
                                                       {u"ClientProfileAlias"_s, u"DESKTOP_FLV_MEDIUM"_s}});
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body == clip.readAll());
    // The two profile fields are checked in the log. The request for video 1101 further down
    // leaves them out and still gets its file, so the service doesn't require them.
    const QJsonObject fields = m_service.requests().first()[u"fields"_s].toObject();
    QCOMPARE(fields[u"BaseClientProfileAlias"_s].toString(), u"DESKTOP_FLV"_s);
    QCOMPARE(fields[u"ClientProfileAlias"_s].toString(), u"DESKTOP_FLV_MEDIUM"_s);

    // A volume's clip named by the metadata's address, found where the app folder carries it.
    QFile carried(QString::fromUtf8(HP_SERVICE_APP_FOLDER) +
                  u"/assets/videos/vol6/CGI_2015_V6_C01_TEST_h264.mp4"_s);
    QVERIFY2(carried.open(QIODevice::ReadOnly), qPrintable(carried.fileName()));
    QVERIFY(
        videoFileRequest(m_service, credentials + ServiceClient::Fields{{u"VideoId"_s, u"1101"_s}}).body ==
        carried.readAll());

    // An id that is well formed but unknown gives 404, in contrast to the 400 for a request
    // without the field.
    QCOMPARE(
        videoFileRequest(m_service, credentials + ServiceClient::Fields{{u"VideoId"_s, u"4242"_s}}).status,
        404);
    // Video 474 was served above, so the wrong password is the one reason left for this refusal.
    QCOMPARE(
        videoFileRequest(m_service,
                         {{u"Username"_s, USER}, {u"Password"_s, OTHER_PASSWORD}, {u"VideoId"_s, u"474"_s}})
            .status,
        401);
}

// The ids are those of the metadata written in initTestCase(), where both lead to the same file
// outside the app folder.
void TestWebService::videoFileStaysInsideItsFolder_data()
{
    QTest::addColumn<QString>("videoId");

    QTest::newRow("climbs out") << u"2"_s;
    QTest::newRow("absolute") << u"3"_s;
}

void TestWebService::videoFileStaysInsideItsFolder()
{
    QFETCH(QString, videoId);

    const auto reply = videoFileRequest(
        *m_filesService, {{u"Username"_s, USER}, {u"Password"_s, PASSWORD}, {u"VideoId"_s, videoId}});
    // The answer is 403 and not 404, so the service has to notice that the path leaves its folder.
    // The body is checked as well, because a refusal that still carried the file's text would be
    // no refusal.
    QCOMPARE(reply.status, 403);
    QVERIFY(!reply.body.contains("not for clients"));
}

void TestWebService::largeVideoFileStreams()
{
    // A peak doesn't go down, so the difference between two readings is what this download added.
    // The limit at the end is 209,715,200 / 1024 / 8 = 25,600 KiB, or 25 MiB, an eighth of the
    // file.
    const qint64 peakBefore = m_filesService->peakMemoryKb();
    // A reading of 0 would mean that the memory couldn't be measured, and the comparison at the
    // end would then prove nothing.
    QVERIFY(peakBefore > 0);
    qint64 received = 0;
    bool allZero = true;
    // The callback gets each piece as it arrives, so the test counts and checks the bytes without
    // keeping 200 MiB itself.
    const auto reply = m_filesService->client().post(
        QUrl(m_filesService->videoServiceBaseUrl() + u"GetVideoFile.ashx"_s),
        {{u"Username"_s, USER}, {u"Password"_s, PASSWORD}, {u"VideoId"_s, u"1"_s}},
        [&received, &allZero](const QByteArray &piece) {
            received += piece.size();
            // A piece passes when its number of zero bytes equals its size; one bad piece keeps
            // the flag false for the rest.
            allZero = allZero && piece.count('\0') == piece.size();
        });
    QCOMPARE(reply.status, 200);
    QCOMPARE(received, BIG_FILE_SIZE);
    QVERIFY(allZero);
#ifdef __SANITIZE_ADDRESS__
    // The skip comes after the checks of status, size and content, so those still run in such a
    // build.
    QSKIP("The address sanitizer holds freed memory back for checks, so the peak says nothing here");
#endif
    // The file passes through in chunks: the service's peak memory grows by far less than its size.
    QCOMPARE_LT(m_filesService->peakMemoryKb() - peakBefore, BIG_FILE_SIZE / 1024 / 8);
}

// Each row pairs what the client sees with what the store keeps. An empty body column means that
// faults() doesn't compare the body, not that it must be empty.
void TestWebService::faults_data()
{
    QTest::addColumn<QJsonObject>("rule");
    QTest::addColumn<bool>("faulted");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("stored");

    // The extra members go in first, so the handler and action inserted after them win over
    // members of the same name.
    const auto rule = [](const QString &action, const QJsonObject &more = {}) {
        QJsonObject object = more;
        object.insert(u"handler"_s, u"PushVideoAttemptData.ashx"_s);
        object.insert(u"action"_s, action);
        return object;
    };
    // The fault's status replaces the handler's work: the client sees 503 and nothing is stored.
    QTest::newRow("status") << rule(u"status"_s, {{u"status"_s, 503}}) << false << 503 << QByteArray()
                            << false;
    QTest::newRow("close before the handler")
        << rule(u"close-before"_s) << true << 200 << QByteArray() << false;
    // To the client this looks the same as the row before, yet the attempt is stored. That is the
    // case in which a client has to send again and the service must recognise the repeat.
    QTest::newRow("close after the handler")
        << rule(u"close-after-handler"_s) << true << 200 << QByteArray() << true;
    // The answer is OK, so one byte lets the O through and cuts the rest. The handler has already
    // run, and the attempt is stored.
    QTest::newRow("close after bytes")
        << rule(u"close-after-bytes"_s, {{u"bytes"_s, 1}}) << true << 200 << QByteArray("O") << true;
    QTest::newRow("delay") << rule(u"delay"_s, {{u"delayMs"_s, 1500}}) << false << 200 << QByteArray("OK")
                           << true;
    // The status is 200 although the handler didn't run, so a client that trusts the status alone
    // would take the attempt as saved.
    QTest::newRow("not JSON") << rule(u"not-json"_s) << false << 200 << QByteArray() << false;
}

void TestWebService::faults()
{
    QFETCH(QJsonObject, rule);
    QFETCH(bool, faulted);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, stored);

    const qint64 device = newDevice(USER, PASSWORD, CAR);
    QVERIFY(m_service.addFault(rule));
    // Making the device was a request too. Clearing the log after it leaves the push as the one
    // entry counted below.
    m_service.clearRequests();
    QElapsedTimer clock;
    clock.start();
    const auto reply = push(device, '[' + pushedAttempt(1, 1101) + ']');
    QCOMPARE(reply.faulted(), faulted);
    QCOMPARE(reply.status, status);
    if (!body.isEmpty())
        QCOMPARE(reply.body, body);
    QCOMPARE(storedBy(device), stored ? 1 : 0);
    // A request that meets a fault is still logged, and exactly one entry shows that the test
    // client didn't quietly try again.
    QCOMPARE(m_service.requests().size(), 1);
    // The delay is checked from below; how much longer the reply takes depends on the machine.
    if (rule[u"action"_s] == u"delay"_s)
        QVERIFY(clock.elapsed() >= 1500);
    // This row leaves the body column empty, so the body is judged here instead: it must fail to
    // parse.
    if (rule[u"action"_s] == u"not-json"_s) {
        QJsonParseError error;
        QJsonDocument::fromJson(reply.body, &error);
        QVERIFY(error.error != QJsonParseError::NoError);
    }
    // A rule without a number of times is used up by one request, so the same push now succeeds.
    // Where the first push was stored in spite of the fault, this one is a repeat and is accepted
    // as well.
    QCOMPARE(push(device, '[' + pushedAttempt(1, 1101) + ']').status, 200);
}

void TestWebService::cutVideoFile()
{
    // The rule goes to the service with the large file, so the cut at 100,000 bytes falls far
    // inside its 200 MiB.
    QVERIFY(m_filesService->addFault(QJsonObject{{u"handler"_s, u"GetVideoFile.ashx"_s},
                                                 {u"action"_s, u"close-after-bytes"_s},
                                                 {u"bytes"_s, 100000}}));
    qint64 received = 0;
    const auto reply = m_filesService->client().post(
        QUrl(m_filesService->videoServiceBaseUrl() + u"GetVideoFile.ashx"_s),
        {{u"Username"_s, USER}, {u"Password"_s, PASSWORD}, {u"VideoId"_s, u"1"_s}},
        [&received](const QByteArray &piece) { received += piece.size(); });
    // The pieces before the cut still reach the callback, and their sum must be exact. The client
    // has to report the fault even though it received data.
    QVERIFY(reply.faulted());
    QCOMPARE(received, 100000);
}

void TestWebService::faultsRunOutAndClear()
{
    // Each call makes a new request and returns its status, so a run of calls shows how a rule is
    // used up.
    const auto list = [this] {
        return call(u"GetUserAccounts.ashx"_s, {{u"username"_s, USER},
                                                {u"password"_s, PASSWORD},
                                                {u"userDeviceId"_s, u"-1"_s},
                                                {u"t"_s, u"1"_s}})
            .status;
    };
    // Two times means that the first two requests get 500 and the third reaches the handler.
    QVERIFY(m_service.addFault(QJsonObject{{u"handler"_s, u"GetUserAccounts.ashx"_s},
                                           {u"action"_s, u"status"_s},
                                           {u"status"_s, 500},
                                           {u"times"_s, 2}}));
    QCOMPARE(list(), 500);
    QCOMPARE(list(), 500);
    QCOMPARE(list(), 200);

    // This rule is removed before a request meets it. Were it still there, the next call would
    // lose its connection instead of getting 200.
    QVERIFY(m_service.addFault(
        QJsonObject{{u"handler"_s, u"GetUserAccounts.ashx"_s}, {u"action"_s, u"close-before"_s}}));
    QVERIFY(m_service.clearFaults());
    QCOMPARE(list(), 200);
    // An unknown action is refused when the rule is added, so a misspelt rule can't leave a test
    // running without its fault.
    QVERIFY(!m_service.addFault(
        QJsonObject{{u"handler"_s, u"GetUserAccounts.ashx"_s}, {u"action"_s, u"explode"_s}}));
}

void TestWebService::seedIsIdempotent()
{
    // Holds the seeded attempts and whatever earlier tests have pushed, so both kinds must survive
    // the restart.
    const QJsonArray before = m_service.attempts();
    m_service.stop();
    // The service has to end by itself with code 0; a crash or a forced kill fails here.
    QCOMPARE(m_service.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_service.process().exitCode(), 0);
    QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    // The second start must neither add the seeded attempts again nor lose the pushed ones. The
    // whole arrays are compared, so ids and order have to stay the same too.
    QCOMPARE(m_service.attempts(), before);
    // The accounts must not double either: two ids are expected, not four.
    QCOMPARE(idsOf(QJsonDocument::fromJson(call(u"GetUserAccounts.ashx"_s, {{u"username"_s, USER},
                                                                            {u"password"_s, PASSWORD},
                                                                            {u"userDeviceId"_s, u"-1"_s},
                                                                            {u"t"_s, u"1"_s}})
                                               .body)
                       .array(),
                   u"id"_s),
             (QList<qint64>{CAR, BIKE}));
}

// A user who may fetch video files only, as the demo's local account is: no other request answers
// to it, and no account request lists it, so it can never become an account at login.
void TestWebService::videoFileUserFetchesVideoFilesOnly()
{
    const auto fetch = [this](const QString &password) {
        return videoFileRequest(
                   m_service,
                   {{u"Username"_s, FILES_ONLY_USER}, {u"Password"_s, password}, {u"VideoId"_s, u"1101"_s}})
            .status;
    };
    // A download run fetches one file after another, more than the five failures after which a
    // user name backs off: none of them counts as one.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(fetch(FILES_ONLY_PASSWORD), 200);
    // This password is right for USER, so it shows that the files-only user is checked against its
    // own.
    QCOMPARE(fetch(PASSWORD), 401);

    const ServiceClient::Fields credentials{{u"username"_s, FILES_ONLY_USER},
                                            {u"password"_s, FILES_ONLY_PASSWORD}};
    const auto accounts =
        call(u"GetUserAccounts.ashx"_s,
             credentials + ServiceClient::Fields{{u"userDeviceId"_s, u"-1"_s}, {u"t"_s, u"1"_s}});
    QCOMPARE(accounts.status, 200);
    // The answer is the same empty list with status 200 that a wrong password gets in
    // listAccounts().
    QCOMPARE(QJsonDocument::fromJson(accounts.body).array(), QJsonArray());
    // The helper gives -1 for any status but 200, so this shows that no device was made for the
    // account.
    QCOMPARE(newDevice(FILES_ONLY_USER, FILES_ONLY_PASSWORD, CAR), -1);
    // The device exists and the credentials are right for video files, yet the answer is 401 and
    // not 403: this handler doesn't accept the user at all, whoever owns the device.
    QCOMPARE(call(u"PullVideoAttemptData.ashx"_s,
                  credentials + ServiceClient::Fields{{u"lastSeenId"_s, u"0"_s},
                                                      {u"userDeviceId"_s, QString::number(SEEDED_DEVICE)},
                                                      {u"videoCategoryId"_s, QString::number(VOLUME_6)}})
                 .status,
             401);
    QCOMPARE(call(u"PushVideoAttemptData.ashx"_s,
                  credentials + ServiceClient::Fields{{u"attemptsJson"_s, u"[]"_s},
                                                      {u"userDeviceId"_s, QString::number(SEEDED_DEVICE)}})
                 .status,
             401);
}

// The seed the build writes for scripts/run.sh: the demo account, and the local account with this
// build's password for video files only.
void TestWebService::demoSeedLetsTheLocalAccountFetchVideoFilesOnly()
{
    // The account and attempt lists are left empty and a seed file is named instead, so what the
    // checks below find comes from that file. This service is separate from the shared ones and
    // ends with the test.
    ServiceFixture demo(ServiceFixture::Options{
        .accounts = {}, .attempts = {}, .seedFile = QString::fromUtf8(HP_SERVICE_DEMO_SEED)});
    QVERIFY2(demo.start(), qPrintable(demo.errorString()));
    // The password is set by the build, so the test takes it from the same definition instead of
    // writing it out.
    const QString localPassword = QString::fromUtf8(HP_LOCAL_USER_PASSWORD);
    QCOMPARE(videoFileRequest(demo, {{u"Username"_s, FILES_ONLY_USER},
                                     {u"Password"_s, localPassword},
                                     {u"VideoId"_s, u"1101"_s}})
                 .status,
             200);
    // Like call(), but for the demo service, and reduced to the account ids. An empty list stands
    // for a user without accounts as well as for a failed login, which is why the local user's
    // password is first shown to work on a video file.
    const auto listed = [&demo](const QString &username, const QString &password) {
        return idsOf(
            QJsonDocument::fromJson(demo.client()
                                        .post(QUrl(demo.webServiceBaseUrl() + u"GetUserAccounts.ashx"_s),
                                              {{u"username"_s, username},
                                               {u"password"_s, password},
                                               {u"userDeviceId"_s, u"-1"_s},
                                               {u"t"_s, u"1"_s}})
                                        .body)
                .array(),
            u"id"_s);
    };
    QCOMPARE(listed(FILES_ONLY_USER, localPassword), QList<qint64>{});
    // The ids are written out because they are the seed file's own; the accounts given to
    // m_service play no part here.
    QCOMPARE(listed(u"demo"_s, u"demo-password"_s), (QList<qint64>{101, 102}));
}

// The program runs without a display. The include after it brings in the code generated for the
// test class, which is needed here because the class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestWebService)
#include "tst_webservice.moc"
