// The stand-in web service against a client that means harm, over real HTTPS: bodies and heads too
// large to hold, sent announced, chunked or as endless header lines.
#include "ServiceFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslSocket>
#include <QTest>
#include <QThread>

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString USER = u"demo"_s;
const QString GUESSED = u"guessed"_s;
// The space, plus sign and ampersand all mean something in a form body, so a wrongly encoded or
// decoded password fails the login rather than passing by luck.
const QString PASSWORD = u"secret pass+word&"_s;
constexpr qint64 CAR = 101;
constexpr qint64 MIB = 1024 * 1024;
// 4 MiB, 4194304 bytes. The tests expect the service to read a form just under this size and to
// answer 413 to one just over it.
constexpr qint64 BODY_LIMIT = 4 * MIB;
// Bounds a single wait, not a whole exchange, which may wait several times.
constexpr int TIMEOUT_MS = 120000;
// The failure with this number, the fifth in a row, already opens the back-off window; four leave
// the account open.
constexpr int LOGIN_FAILURES_FREE = 5;

// A well-formed attempt that callers can spoil one member at a time. The date moves on by one
// second per id, so attempt 2000 has 1766002100, still within 32 signed bits.
QJsonObject attemptObject(qint64 localId)
{
    return QJsonObject{{u"id"_s, localId},       {u"testModeVideoId"_s, 1101},
                       {u"score"_s, 3},          {u"clicks"_s, u"19.05,20.5"_s},
                       {u"hasCheated"_s, false}, {u"attemptDate"_s, 1766000100 + localId}};
}

QByteArray pushedAttempt(qint64 localId)
{
    return QJsonDocument(attemptObject(localId)).toJson(QJsonDocument::Compact);
}

// A request written by hand on a connection of its own: its head, then `streamed` bytes more, which go
// out piece by piece for as long as the service takes them. The status of the answer, or 0 when the
// service ended the connection without one.
int exchange(quint16 port, const QByteArray &head, qint64 streamed, const QByteArray &piece)
{
    // The wait functions drive this socket, so no event loop is needed, and its destructor closes
    // the connection when the function returns.
    QSslSocket socket;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(ServiceFixture::caFile());
    socket.setSslConfiguration(ssl);
    socket.connectToHostEncrypted(u"127.0.0.1"_s, port);
    // -1 keeps a failed TLS handshake apart from 0, the service hanging up; callers accept 0 for
    // some requests but never -1.
    if (!socket.waitForEncrypted(TIMEOUT_MS))
        return -1;
    socket.write(head);
    // Stops early once the service has answered or closed. The count moves by whole pieces, so the
    // last one may carry the total a little past `streamed`.
    for (qint64 sent = 0;
         sent < streamed && socket.state() == QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0;
         sent += piece.size()) {
        socket.write(piece);
        // Each piece is drained before the next is queued. Otherwise the client would pile up the
        // whole stream in its own memory, and the state and answer checked by the outer loop would
        // lag behind.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(TIMEOUT_MS)) {
        }
    }
    // Waits for a whole status line, since a part of one could be misread. A closed connection or
    // a timeout makes the wait fail and ends the loop.
    while (!socket.canReadLine() && socket.waitForReadyRead(TIMEOUT_MS)) {
    }
    const QList<QByteArray> statusLine = socket.readLine().split(' ');
    // "HTTP/1.1 413 ..." splits into "HTTP/1.1", "413" and the rest, giving 413. With nothing
    // received, the split yields a single empty item, so the result is 0.
    return statusLine.size() >= 2 && statusLine[0].startsWith("HTTP/1.1") ? statusLine[1].toInt() : 0;
}

// `framing` must bring its own line ending: the "\r\n" added after it is the blank line that
// closes the head.
QByteArray formHead(const QByteArray &framing)
{
    return "POST /Remoting/GetUserAccounts.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n" +
           framing + "\r\n";
}

// A hash at the given cost, as the service's own hashing makes them.
QString hashAtCost(const QString &password, unsigned long long ops, std::size_t mem,
                   int algorithm = crypto_pwhash_ALG_ARGON2ID13)
{
    const QByteArray plain = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // sodium_init() returns 1 when the library is already set up, so repeated calls are fine and
    // only a negative result is a failure. An empty string tells the caller that no hash was made.
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(hash, plain.constData(), static_cast<unsigned long long>(plain.size()), ops,
                              mem, algorithm) != 0)
        return {};
    return QString::fromLatin1(hash);
}

// The processor time a process has used so far, all its threads together, in milliseconds; -1
// when it cannot be read.
qint64 processorTime(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The name in parentheses may hold spaces; the fields after it are counted from its end.
    const QByteArray line = stat.readAll();
    // Skipping ") " makes index 0 the third field of the line, so the 14th and 15th are found at
    // 11 and 12, and at least 13 items are needed.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // User and system time, the 14th and 15th fields of the line, in clock ticks.
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    // At 100 ticks a second, 37 ticks give 370 ms. Anything shorter than a tick is lost, so
    // callers should measure over many requests.
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

} // namespace

// Qt Test runs initTestCase() first and then the slots in declaration order, calling a `_data`
// slot before the test it feeds. Most tests share the one running m_service, whose failed logins,
// request log and stored attempts carry over from test to test, so tests that depend on these
// reset them or compare with a count taken before. Tests that need special hashes, fresh counters
// or a process of their own start a separate ServiceFixture.
class TestServiceAbuse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oversizedRequestsAreNotHeld_data();
    void oversizedRequestsAreNotHeld();
    void formBodiesUpToTheLimitAreRead_data();
    void formBodiesUpToTheLimitAreRead();
    void largePushIsStored();
    void outOfRangeIdsAreRefused_data();
    void outOfRangeIdsAreRefused();
    void unknownNamesTakeAsLongAsKnownOnes();
    void failedLoginsBackOff();
    void storedHashesVerifyAsLibsodiumMadeThem_data();
    void storedHashesVerifyAsLibsodiumMadeThem();
    void hashesRunAtMostOnePerCore();
    void requestLogShowsOnlyWhetherThePasswordWasRight_data();
    void requestLogShowsOnlyWhetherThePasswordWasRight();
    void databaseIsTheOwnersAlone();
    void serverErrorsTellClientsNoDetail();
    void passwordToHashComesOnStandardInput();

private:
    // The handler name is appended to the base as it stands, so the base has to end in a slash.
    ServiceClient::Reply call(const QString &handler, const ServiceClient::Fields &fields)
    {
        return m_service.client().post(QUrl(m_service.webServiceBaseUrl() + handler), fields);
    }
    // Login fields for the first account with no device, "-1". The order matters:
    // outOfRangeIdsAreRefused_data() replaces the device id by its position, index 2.
    ServiceClient::Fields listFields() const
    {
        return {
            {u"username"_s, USER}, {u"password"_s, PASSWORD}, {u"userDeviceId"_s, u"-1"_s}, {u"t"_s, u"1"_s}};
    }

    ServiceClient::Fields loginOf(const QString &username, const QString &password) const
    {
        return {{u"username"_s, username},
                {u"password"_s, password},
                {u"userDeviceId"_s, u"-1"_s},
                {u"t"_s, u"1"_s}};
    }
    // How many accounts a login lists, or -1 when the service did not answer 200.
    int accountsListed(ServiceFixture &service, const QString &username, const QString &password)
    {
        // A refused login also gets status 200, with an empty list. So 0 means refused, 1 means
        // the login worked for its one account, and -1 points to some other trouble.
        const auto reply = service.client().post(
            QUrl(service.webServiceBaseUrl() + u"GetUserAccounts.ashx"_s), loginOf(username, password));
        return reply.status == 200 ? int(QJsonDocument::fromJson(reply.body).array().size()) : -1;
    }
    QJsonObject loginCounts(ServiceFixture &service)
    {
        // A reply that is not JSON becomes an empty object, whose counters all read as 0.
        return QJsonDocument::fromJson(
                   service.client().send("GET", QUrl(service.baseUrl() + u"_test/logins"_s)).body)
            .object();
    }
    // Forgets failed logins. Tests call it so that failures left by earlier ones cannot put an
    // account into back-off.
    bool resetLogins(ServiceFixture &service)
    {
        return service.client().send("DELETE", QUrl(service.baseUrl() + u"_test/logins"_s)).status == 200;
    }

    // Both accounts share a password but not a name, so the back-off test can lock out the second
    // while the first stays usable. No attempts are stored at the start, which largePushIsStored()
    // relies on for its exact count.
    ServiceFixture m_service{
        ServiceFixture::Options{.accounts = {{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s},
                                             {202, GUESSED, PASSWORD, u"Guess"_s, u"Ed"_s, u"Car"_s}},
                                .attempts = {}}};
};

// The fixture member is only set up by its constructor; the service starts here. When this fails,
// Qt Test runs none of the other tests.
void TestServiceAbuse::initTestCase()
{
    QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
}

void TestServiceAbuse::unknownNamesTakeAsLongAsKnownOnes()
{
    // The demo account's cost, so that the hash outweighs the rest of a request.
    ServiceAccount account{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s};
    account.passwordHash =
        hashAtCost(PASSWORD, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    ServiceFixture service(ServiceFixture::Options{.accounts = {account}, .attempts = {}});
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    // Shows that the service accepts the costly hash, and keeps the cost of the very first request
    // out of the sums below.
    QCOMPARE(accountsListed(service, USER, PASSWORD), 1);

    // What each kind of login costs the service, in processor time: the hash is the cost a client
    // can time, and on a busy machine wall-clock times move with the load, differently for each
    // kind even as the least of many tries. The kinds take turns, so both see the same machine.
    const qint64 pid = service.process().processId();
    qint64 known = 0;
    qint64 unknown = 0;
    for (int round = 0; round < 15; ++round) {
        // One wrong password is spent on the known account per round. Without the reset, the
        // rounds after the fifth failure would fall into back-off, be answered without a hash and
        // make the known name look cheap.
        QVERIFY(resetLogins(service));
        qint64 before = processorTime(pid);
        QCOMPARE(accountsListed(service, USER, u"wrong password"_s), 0);
        known += processorTime(pid) - before;
        before = processorTime(pid);
        // A new name each round, so no failures can gather on an unknown name either.
        QCOMPARE(accountsListed(service, u"nobody%1"_s.arg(round), u"wrong password"_s), 0);
        unknown += processorTime(pid) - before;
    }
    // An unreadable processor time is -1 both before and after, so the difference is 0 and the sum
    // stays 0. That would otherwise pass as a perfect match.
    QVERIFY2(known > 0 && unknown > 0, "the service's processor time could not be read");
    // The gap may be a fifth of the larger sum: 1000 ms against 850 ms passes, with 150 under 200,
    // while 1000 ms against 750 ms fails.
    QVERIFY2(std::abs(known - unknown) <= std::max(known, unknown) / 5,
             qPrintable(
                 u"known %1 ms, unknown %2 ms of processor time in 15 tries each"_s.arg(known).arg(unknown)));
}

// Walks one account through its back-off: failures below the limit, the first window, a failure
// after it and the second window. The service's count of hashes run tells a password that was
// checked and found wrong from one refused unchecked, as both look the same to the client.
void TestServiceAbuse::failedLoginsBackOff()
{
    QVERIFY(resetLogins(m_service));
    const auto hashes = [this] { return loginCounts(m_service)[u"hashes"_s].toInteger(); };
    // Stops with false at the first login that lists an account or is not answered with 200, so
    // true means that all the guesses were refused in the usual way.
    const auto fail = [this](int times) {
        for (int i = 0; i < times; ++i) {
            if (accountsListed(m_service, GUESSED, u"guess %1"_s.arg(i)) != 0)
                return false;
        }
        return true;
    };

    // A success starts the count again.
    for (int round = 0; round < 2; ++round) {
        // Two rounds of four failures make eight, more than the five that open a window. If the
        // success between them did not clear the count, the first failure of round two would be
        // the fifth and the right password would then be refused.
        QVERIFY(fail(LOGIN_FAILURES_FREE - 1));
        QCOMPARE(accountsListed(m_service, GUESSED, PASSWORD), 1);
    }

    // Past the free failures even the right password fails, without a hash run; one second on, the
    // next try counts, and a failure then backs off again at once, for two seconds. What is seen in a
    // window counts only when it was all seen before the window could have ended (the clocks start
    // before the failure that opens it); a busy machine may take longer, and the failures are then
    // made anew.
    bool seenInTime = false;
    for (int attempt = 0; attempt < 10 && !seenInTime; ++attempt) {
        if (attempt > 0)
            QVERIFY(resetLogins(m_service));
        // One failure short of the window, so that the fifth can be made on its own with the clock
        // already running.
        QVERIFY(fail(LOGIN_FAILURES_FREE - 1));
        QElapsedTimer sinceLastFailure;
        sinceLastFailure.start();
        QVERIFY(fail(1));
        // Read after the fifth failure, so a hash run for that one is already counted and any
        // later rise comes from the two tries below.
        const qint64 hashesBackingOff = hashes();
        const int listedBackingOff = accountsListed(m_service, GUESSED, PASSWORD);
        // The push handler shares the back-off but refuses with 401 instead of an empty list. The
        // right password and an empty array of attempts leave the window as the reason for the
        // refusal.
        const int pushedBackingOff = call(u"PushVideoAttemptData.ashx"_s, {{u"attemptsJson"_s, u"[]"_s},
                                                                           {u"userDeviceId"_s, u"1"_s},
                                                                           {u"username"_s, GUESSED},
                                                                           {u"password"_s, PASSWORD}})
                                         .status;
        const qint64 hashesAfterBackingOff = hashes();
        // Checked before the comparisons: after a full second the window may have closed between
        // two requests, and the values read would prove nothing.
        if (sinceLastFailure.elapsed() >= 1000)
            continue;
        QCOMPARE(listedBackingOff, 0);
        QCOMPARE(pushedBackingOff, 401);
        QCOMPARE(hashesAfterBackingOff, hashesBackingOff);

        QElapsedTimer sinceLateGuess;
        QElapsedTimer waiting;
        waiting.start();
        // Guesses until one is really checked, which shows as a rise in the hash count. Guesses
        // refused within the window run no hash and leave it alone. The clock restarts before
        // every guess, so at the end it dates from just before the one that opened the second
        // window. After 30 seconds the loop gives up and the count check below fails.
        do {
            sinceLateGuess.start();
            QCOMPARE(accountsListed(m_service, GUESSED, u"late guess"_s), 0);
        } while (hashes() == hashesBackingOff && waiting.elapsed() < 30000);
        // The clock started before the failure that opened the window, so a window of a full
        // second cannot end with less than 1000 ms on it.
        QCOMPARE_GE(sinceLastFailure.elapsed(), 1000);
        // Exactly one more hash: the guess that ended the loop was checked, those before it were
        // not.
        QCOMPARE(hashes(), hashesBackingOff + 1);
        const int listedAgain = accountsListed(m_service, GUESSED, PASSWORD);
        const qint64 hashesAgain = hashes();
        // The second window lasts two seconds. A slower round leaves seenInTime false and starts
        // over from a reset.
        if (sinceLateGuess.elapsed() >= 2000)
            continue;
        QCOMPARE(listedAgain, 0);
        QCOMPARE(hashesAgain, hashesBackingOff + 1);
        seenInTime = true;
    }
    QVERIFY2(seenInTime, "no back-off window was seen in time in ten tries");

    // The test switch forgets the failures.
    QVERIFY(resetLogins(m_service));
    // The right password works at once, though the two-second window may still have been running
    // before the reset.
    QCOMPARE(accountsListed(m_service, GUESSED, PASSWORD), 1);
}

// Each row gives a stored hash, the password tried against it and the number of accounts the login
// should list: 1 when they match, 0 otherwise.
void TestServiceAbuse::storedHashesVerifyAsLibsodiumMadeThem_data()
{
    QTest::addColumn<QString>("storedHash");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("listed");

    const QString least = hashAtCost(PASSWORD, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    const QString other = hashAtCost(PASSWORD, 4, 2 * MIB);
    // libsodium makes Argon2i hashes with no fewer than three passes, hence the 3 here.
    const QString older = hashAtCost(PASSWORD, 3, MIB, crypto_pwhash_ALG_ARGON2I13);
    QString changedHash = least;
    // Picks a letter that differs from the present one, so the hash is sure to change even if it
    // already ended in A.
    changedHash.back() = changedHash.back() == u'A' ? u'B' : u'A';
    // In "$argon2id$v=19$m=8,t=1,p=1$salt$hash" the search finds "p=", then the dollar sign after
    // it, and one further is the first character of the salt.
    const qsizetype saltAt = least.indexOf(u'$', least.indexOf(u"p="_s)) + 1;
    QString changedSalt = least;
    changedSalt[saltAt] = changedSalt[saltAt] == u'A' ? u'B' : u'A';
    QTest::newRow("least cost") << least << PASSWORD << 1;
    QTest::newRow("least cost, wrong password") << least << u"secret pass+word"_s << 0;
    QTest::newRow("other cost") << other << PASSWORD << 1;
    QTest::newRow("other cost, wrong password") << other << u"Secret pass+word&"_s << 0;
    QTest::newRow("argon2i") << older << PASSWORD << 1;
    // The added space catches a service that trims passwords before checking them.
    QTest::newRow("argon2i, wrong password") << older << PASSWORD + u' ' << 0;
    QTest::newRow("hash changed") << changedHash << PASSWORD << 0;
    QTest::newRow("hash cut short") << least.chopped(4) << PASSWORD << 0;
    QTest::newRow("salt changed") << changedSalt << PASSWORD << 0;
    // Keeps everything up to the last dollar sign, leaving an empty hash. A check that compared
    // just the bytes present would accept any password here.
    QTest::newRow("no hash") << least.left(least.lastIndexOf(u'$') + 1) << PASSWORD << 0;
    // Only the label changes: the hash was still computed by version 19, so it must not verify
    // under the older rules of 16, nor by ignoring the field.
    QTest::newRow("another version") << QString(least).replace(u"$v=19$"_s, u"$v=16$"_s) << PASSWORD << 0;
    QTest::newRow("argon2d") << QString(least).replace(u"$argon2id$"_s, u"$argon2d$"_s) << PASSWORD << 0;
    QTest::newRow("not a hash") << PASSWORD << PASSWORD << 0;
}

// The service verifies with another Argon2 library than the one that made the hashes: each kind it
// may find in its store verifies as libsodium's own check would have it.
void TestServiceAbuse::storedHashesVerifyAsLibsodiumMadeThem()
{
    QFETCH(QString, storedHash);
    QFETCH(QString, password);
    QFETCH(int, listed);
    ServiceAccount account{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s};
    account.passwordHash = storedHash;
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray plain = password.toUtf8();
    // The row's expectation is held against libsodium first, so a mistake in the table shows up
    // here and is not blamed on the service.
    QCOMPARE(crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                      static_cast<unsigned long long>(plain.size())) == 0,
             listed == 1);
    ServiceFixture service(ServiceFixture::Options{.accounts = {account}, .attempts = {}});
    // The service has to start even when the account's stored hash is malformed.
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    // For a malformed hash this asks for an ordinary refusal, a 200 with an empty list; an error
    // status would give -1 and fail.
    QCOMPARE(accountsListed(service, USER, password), listed);
}

void TestServiceAbuse::hashesRunAtMostOnePerCore()
{
    // Two costs, so that hashes of both sizes run at once on the memory handed between them.
    ServiceAccount account{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s};
    account.passwordHash = hashAtCost(PASSWORD, 3, 32 * MIB);
    const QString otherPassword = u"another pass"_s;
    ServiceAccount other{202, GUESSED, otherPassword, u"Guess"_s, u"Ed"_s, u"Car"_s};
    other.passwordHash = hashAtCost(otherPassword, 2, 16 * MIB);
    ServiceFixture service(ServiceFixture::Options{.accounts = {account, other}, .attempts = {}});
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    const int limit = loginCounts(service)[u"hashLimit"_s].toInt();
    // The service's own limit must equal the number of threads this machine can run at once, as Qt
    // reports it.
    QCOMPARE(limit, QThread::idealThreadCount());

    // Twice as many logins at once as there may be hashes, each on a connection of its own.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(ServiceFixture::caFile());
    // A QNetworkAccessManager limits its parallel connections to one host and reuses them, so a
    // single one could hold logins back and keep the service from being overloaded.
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    QList<QNetworkReply *> replies;
    // The passwords are percent-encoded by hand because the bodies are posted as raw bytes: a bare
    // "&" would end the field and a bare "+" would be read as a space.
    const QByteArray forms[] = {"username=" + USER.toUtf8() +
                                    "&password=" + QUrl::toPercentEncoding(PASSWORD) + "&userDeviceId=-1&t=1",
                                "username=" + GUESSED.toUtf8() + "&password=" +
                                    QUrl::toPercentEncoding(otherPassword) + "&userDeviceId=-1&t=1"};
    for (int i = 0; i < 2 * limit; ++i) {
        managers.push_back(std::make_unique<QNetworkAccessManager>());
        QNetworkRequest request(QUrl(service.webServiceBaseUrl() + u"GetUserAccounts.ashx"_s));
        request.setSslConfiguration(ssl);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
        // post() returns at once, so all the logins are under way before the first is waited for.
        // Even and odd ones take turns between the two accounts and so between the two hash sizes.
        replies.append(managers.back()->post(request, forms[i % 2]));
    }
    for (QNetworkReply *reply : replies) {
        // Waiting here runs the event loop, which moves all the requests along, not just this one.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 120000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // One account listed means that the hash came out right, even with memory passed between
        // hashes of different sizes.
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).array().size(), 1);
        reply->deleteLater();
    }
    const QJsonObject counts = loginCounts(service);
    // The service is new, so its count began at zero. With 8 cores, 16 logins must make 16 hashes,
    // and no more than 8 of them may have run at the same time.
    QCOMPARE(counts[u"hashes"_s].toInteger(), 2 * limit);
    QCOMPARE_LE(counts[u"peakHashes"_s].toInt(), limit);
}

void TestServiceAbuse::oversizedRequestsAreNotHeld_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("streamed");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<bool>("answers413");

    const QByteArray bytes(64 * 1024, 'a');
    // Announces 300000000 bytes and sends none of them, so the 413 has to come from the announced
    // length alone.
    QTest::newRow("announced length")
        << formHead("Content-Length: 300000000\r\n") << qint64(0) << bytes << true;
    // Each piece is a whole chunk: the size 65536 in hexadecimal, "10000", then the data. The
    // closing chunk of size zero never comes, so the service has to count what arrives and cannot
    // wait for the end. 64 MiB is sixteen times the limit.
    QTest::newRow("chunked") << formHead("Transfer-Encoding: chunked\r\n") << 64 * MIB
                             << QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n"
                             << false;
    // The line never ends, so a reader that waits for a line break before it looks at the size
    // would keep on collecting.
    QTest::newRow("endless header line")
        << QByteArray("POST /Remoting/GetUserAccounts.ashx HTTP/1.1\r\nX-Long: ") << 64 * MIB << bytes
        << false;
    // Here every line is complete and modest, 4010 bytes, and sixteen of them make a piece; it is
    // their sum that must be bounded.
    QTest::newRow("endless header lines")
        << QByteArray("POST /Remoting/GetUserAccounts.ashx HTTP/1.1\r\n") << 64 * MIB
        << QByteArray("X-Line: " + QByteArray(4000, 'a') + "\r\n").repeated(16) << false;
    QTest::newRow("endless request line")
        << QByteArray("POST /Remoting/GetUserAccounts.ashx?") << 64 * MIB << bytes << false;
}

void TestServiceAbuse::oversizedRequestsAreNotHeld()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, streamed);
    QFETCH(QByteArray, piece);
    QFETCH(bool, answers413);

    // The peak can only rise, so the difference taken after the exchange shows what this request
    // added, whatever earlier rows used.
    const qint64 peakBefore = m_service.peakMemoryKb();
    QVERIFY(peakBefore > 0);
    const int status = exchange(m_service.port(), head, streamed, piece);
    if (answers413)
        QCOMPARE(status, 413);
    else
        QVERIFY2(status == 413 || status == 400 || status == 0, qPrintable(QString::number(status)));
    // An ordinary login must still work afterwards: ending one connection must not cost the others
    // their service.
    QCOMPARE(call(u"GetUserAccounts.ashx"_s, listFields()).status, 200);
#ifdef __SANITIZE_ADDRESS__
    QSKIP("The address sanitizer holds freed memory back for checks, so the peak says nothing here");
#endif
    // Past the limit the bytes are dropped as they come: the peak grows by less than a limit's worth.
    QCOMPARE_LT(m_service.peakMemoryKb() - peakBefore, 2 * BODY_LIMIT / 1024);
}

void TestServiceAbuse::formBodiesUpToTheLimitAreRead_data()
{
    QTest::addColumn<qint64>("padding");
    QTest::addColumn<int>("status");

    // cpp-httplib alone refuses form bodies over 8 KiB.
    QTest::newRow("over 8 KiB") << qint64(9000) << 200;
    // The 4096 bytes left over make room for the login fields and the name of the padding field.
    QTest::newRow("just under the limit") << BODY_LIMIT - 4096 << 200;
    // The padding alone fills the limit, so the other fields carry the body over it.
    QTest::newRow("just over the limit") << BODY_LIMIT << 413;
}

void TestServiceAbuse::formBodiesUpToTheLimitAreRead()
{
    QFETCH(qint64, padding);
    QFETCH(int, status);

    ServiceClient::Fields fields = listFields();
    // Each "x" stays one byte in the encoded form, so the padding counts directly towards the size
    // of the body.
    fields.append({u"padding"_s, QString(padding, u'x')});
    const auto reply = call(u"GetUserAccounts.ashx"_s, fields);
    QCOMPARE(reply.status, status);
    // One account listed shows that the login fields were really read from the large body and not
    // just accepted unread.
    if (status == 200)
        QCOMPARE(QJsonDocument::fromJson(reply.body).array().size(), 1);
}

void TestServiceAbuse::largePushIsStored()
{
    // The handler answers with the new device's id as plain text, which the push below sends back
    // as it came.
    const auto device =
        call(u"CreateUserDevice.ashx"_s, listFields() + ServiceClient::Fields{{u"userId"_s, u"101"_s}});
    QCOMPARE(device.status, 200);
    QByteArray attempts = "[";
    for (int localId = 1; localId <= 2000; ++localId)
        attempts += (localId > 1 ? "," : "") + pushedAttempt(localId);
    attempts += ']';
    // Makes sure that the push is as large as the test means it to be, should the attempts ever
    // become shorter.
    QVERIFY(attempts.size() > 200 * 1024);
    const auto reply =
        call(u"PushVideoAttemptData.ashx"_s, {{u"attemptsJson"_s, QString::fromUtf8(attempts)},
                                              {u"userDeviceId"_s, QString::fromUtf8(device.body)},
                                              {u"username"_s, USER},
                                              {u"password"_s, PASSWORD}});
    QCOMPARE(reply.status, 200);
    // Exact because nothing was stored before: this test runs ahead of outOfRangeIdsAreRefused(),
    // whose well-formed push may store one more.
    QCOMPARE(m_service.attempts().size(), 2000);
}

void TestServiceAbuse::outOfRangeIdsAreRefused_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<ServiceClient::Fields>("fields");
    QTest::addColumn<int>("status");

    constexpr qint64 PAST_32_BITS = qint64(1) << 32;
    // The rows need a real device id, so one is created here; the shared service is already
    // running when this slot is called.
    const auto device =
        call(u"CreateUserDevice.ashx"_s, listFields() + ServiceClient::Fields{{u"userId"_s, u"101"_s}});
    QCOMPARE(device.status, 200);
    const qint64 deviceId = device.body.toLongLong();
    // Builds a push of one attempt with at most one value out of place. An empty `member` leaves
    // the attempt well formed, and a device id below -1 stands for the device created above.
    const auto attemptRequest = [deviceId](const QString &member, qint64 value, qint64 userDeviceId) {
        QJsonObject attempt = attemptObject(1);
        if (!member.isEmpty())
            attempt.insert(member, value);
        return ServiceClient::Fields{
            {u"attemptsJson"_s,
             QString::fromUtf8(QJsonDocument(QJsonArray{attempt}).toJson(QJsonDocument::Compact))},
            {u"userDeviceId"_s, QString::number(userDeviceId < -1 ? deviceId : userDeviceId)},
            {u"username"_s, USER},
            {u"password"_s, PASSWORD}};
    };
    const auto pullRequest = [deviceId](qint64 lastSeenId, qint64 categoryId) {
        return ServiceClient::Fields{{u"lastSeenId"_s, QString::number(lastSeenId)},
                                     {u"userDeviceId"_s, QString::number(deviceId)},
                                     {u"username"_s, USER},
                                     {u"password"_s, PASSWORD},
                                     {u"videoCategoryId"_s, QString::number(categoryId)}};
    };
    const QString push = u"PushVideoAttemptData.ashx"_s;
    const QString pull = u"PullVideoAttemptData.ashx"_s;
    // -1 could not serve as the marker, since it is itself a value under test, in the row without
    // a device.
    const qint64 ownDevice = -2;
    QTest::newRow("push, well formed") << push << attemptRequest({}, 0, ownDevice) << 200;
    // 2^32 + 1101 would pass a narrowed check as video 1101.
    QTest::newRow("push, video id past 32 bits")
        << push << attemptRequest(u"testModeVideoId"_s, PAST_32_BITS + 1101, ownDevice) << 400;
    // Cut to 32 bits this would be attempt 1, an ordinary id.
    QTest::newRow("push, attempt id past 32 bits")
        << push << attemptRequest(u"id"_s, PAST_32_BITS + 1, ownDevice) << 400;
    QTest::newRow("push, negative attempt id") << push << attemptRequest(u"id"_s, -1, ownDevice) << 400;
    // 2147483648, the first value that no longer fits a signed 32-bit number.
    QTest::newRow("push, date past 32 bits")
        << push << attemptRequest(u"attemptDate"_s, qint64(INT32_MAX) + 1, ownDevice) << 400;
    // Cut to 32 bits this is the device just created, so a narrowed check would find it and accept
    // the push.
    QTest::newRow("push, device id past 32 bits")
        << push << attemptRequest({}, 0, PAST_32_BITS + deviceId) << 400;
    QTest::newRow("push, no device") << push << attemptRequest({}, 0, -1) << 400;
    QTest::newRow("pull, well formed") << pull << pullRequest(0, 14) << 200;
    QTest::newRow("pull, negative lastSeenId") << pull << pullRequest(-1, 14) << 400;
    QTest::newRow("pull, lastSeenId past 31 bits") << pull << pullRequest(qint64(INT32_MAX) + 1, 14) << 400;
    QTest::newRow("pull, category past 32 bits") << pull << pullRequest(0, PAST_32_BITS + 14) << 400;
    QTest::newRow("video file past 32 bits")
        << u"GetVideoFile.ashx"_s
        << ServiceClient::Fields{{u"Username"_s, USER},
                                 {u"Password"_s, PASSWORD},
                                 {u"VideoId"_s, QString::number(PAST_32_BITS + 1101)}}
        << 400;
    QTest::newRow("accounts, no device") << u"GetUserAccounts.ashx"_s << listFields() << 200;
    ServiceClient::Fields belowNone = listFields();
    // Index 2 is the device id in listFields(). -1 means no device and is accepted, so -2 is the
    // nearest value that must be refused.
    belowNone[2].second = u"-2"_s;
    QTest::newRow("accounts, device id below -1") << u"GetUserAccounts.ashx"_s << belowNone << 400;
    QTest::newRow("device for an account past 32 bits")
        << u"CreateUserDevice.ashx"_s
        << (listFields() + ServiceClient::Fields{{u"userId"_s, QString::number(PAST_32_BITS + CAR)}}) << 400;
}

void TestServiceAbuse::outOfRangeIdsAreRefused()
{
    QFETCH(QString, handler);
    QFETCH(ServiceClient::Fields, fields);
    QFETCH(int, status);

    const qsizetype storedBefore = m_service.attempts().size();
    // The video file handler has a base address of its own; the others share one.
    const QString base =
        handler == u"GetVideoFile.ashx"_s ? m_service.videoServiceBaseUrl() : m_service.webServiceBaseUrl();
    const auto reply = m_service.client().post(QUrl(base + handler), fields);
    QCOMPARE(reply.status, status);
    // A refusal must leave nothing behind, so the number of stored attempts may not have moved.
    if (status == 400)
        QCOMPARE(m_service.attempts().size(), storedBefore);
}

// `recorded` is the text that the log should hold in place of the password. An unknown user gets
// the same text as a wrong password, so the log does not tell the two apart.
void TestServiceAbuse::requestLogShowsOnlyWhetherThePasswordWasRight_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<ServiceClient::Fields>("fields");
    QTest::addColumn<bool>("faulted");
    QTest::addColumn<QString>("recorded");

    const QString accounts = u"GetUserAccounts.ashx"_s;
    QTest::newRow("right password") << accounts << loginOf(USER, PASSWORD) << false << u"<password ok>"_s;
    QTest::newRow("wrong password") << accounts << loginOf(USER, u"not it"_s) << false
                                    << u"<password wrong>"_s;
    QTest::newRow("unknown user") << accounts << loginOf(u"nobody"_s, PASSWORD) << false
                                  << u"<password wrong>"_s;
    // The fault sets the answer, yet the log must still say whether the password was right.
    QTest::newRow("answered by a fault") << accounts << loginOf(USER, PASSWORD) << true << u"<password ok>"_s;
    QTest::newRow("video file") << u"GetVideoFile.ashx"_s
                                << ServiceClient::Fields{{u"Username"_s, USER},
                                                         {u"Password"_s, PASSWORD},
                                                         {u"VideoId"_s, u"474"_s}}
                                << false << u"<password ok>"_s;
}

void TestServiceAbuse::requestLogShowsOnlyWhetherThePasswordWasRight()
{
    QFETCH(QString, handler);
    QFETCH(ServiceClient::Fields, fields);
    QFETCH(bool, faulted);
    QFETCH(QString, recorded);

    // The rows with a wrong password add failures to the account; without the reset they could
    // gather until a right password was refused too.
    QVERIFY(resetLogins(m_service));
    // The log has to start empty for the single entry expected below to be this request.
    QVERIFY(m_service.clearRequests());
    if (faulted)
        QVERIFY(
            m_service.addFault({{u"handler"_s, handler}, {u"action"_s, u"status"_s}, {u"status"_s, 503}}));
    const QString base =
        handler == u"GetVideoFile.ashx"_s ? m_service.videoServiceBaseUrl() : m_service.webServiceBaseUrl();
    // Doubles as a check on the fault: the row that sets one must get its 503, and no other row
    // may.
    QCOMPARE(m_service.client().post(QUrl(base + handler), fields).status == 503, faulted);

    const QJsonArray requests = m_service.requests();
    QCOMPARE(requests.size(), 1);
    const QJsonObject logged = requests.first()[u"fields"_s].toObject();
    // With equal sizes and each sent name checked below, the log can neither drop a field nor add
    // one.
    QCOMPARE(logged.size(), fields.size());
    // Other fields must be logged as they were sent. Names are compared without regard to case
    // because the video handler spells its field "Password".
    for (const auto &[name, value] : fields)
        QCOMPARE(logged[name].toString(),
                 name.compare(u"password"_s, Qt::CaseInsensitive) == 0 ? recorded : value);
    // Searches the whole log, not just the password field, for the encoded form
    // "secret%20pass%2Bword%26" and then for the plain one.
    QVERIFY(!QJsonDocument(requests).toJson().contains(QUrl::toPercentEncoding(PASSWORD)));
    QVERIFY(!QJsonDocument(requests).toJson().contains(PASSWORD.toUtf8()));
}

void TestServiceAbuse::databaseIsTheOwnersAlone()
{
    // Whatever umask the service starts under.
    const mode_t umaskBefore = ::umask(0);
    ServiceFixture service(ServiceFixture::Options{
        .accounts = {{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s}}, .attempts = {}});
    // The result is kept and checked after the umask is restored, because a failing QVERIFY2
    // returns at once and would leave 0 in force for later tests.
    const bool started = service.start();
    ::umask(umaskBefore);
    QVERIFY2(started, qPrintable(service.errorString()));
    // With the side files SQLite keeps beside it.
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s}) {
        struct stat status = {};
        // Also fails when a file is missing, so the side files have to exist while the service
        // runs.
        QCOMPARE(::stat(QFile::encodeName(service.databaseFile() + suffix).constData(), &status), 0);
        // The mask drops the file type bits; 0600 is reading and writing for the owner and nothing
        // for anyone else.
        QCOMPARE(status.st_mode & 0777, 0600U);
    }
}

void TestServiceAbuse::serverErrorsTellClientsNoDetail()
{
    ServiceFixture service(ServiceFixture::Options{
        .accounts = {{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s}}, .attempts = {}});
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    // Another process holding the database: SQLite's answer says it is locked.
    sqlite3 *holder = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(service.databaseFile()).constData(), &holder), SQLITE_OK);
    // Takes the write lock at once, so the service's attempt to store the new device has to fail
    // while this transaction is open.
    QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto reply = service.client().post(QUrl(service.webServiceBaseUrl() + u"CreateUserDevice.ashx"_s),
                                             listFields() + ServiceClient::Fields{{u"userId"_s, u"101"_s}});
    // Released before the comparisons, since a failing one returns early and would leave the
    // database locked and the handle open.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QCOMPARE(reply.status, 500);
    // The whole body must match, so no word of SQLite's own message can come along with it.
    QCOMPARE(reply.body, "internal error");
}

void TestServiceAbuse::passwordToHashComesOnStandardInput()
{
    QFile commandFile(QString::fromUtf8(HP_SERVICE_COMMAND_FILE));
    QVERIFY(commandFile.open(QIODevice::ReadOnly | QIODevice::Text));
    QProcess hasher;
    // The first line of the command file names the program; trimming takes off its line break. The
    // arguments hold just the costs, because a process's arguments can be seen by others on the
    // machine. 1 and 8192 are the lowest costs libsodium allows for Argon2id, which keeps the run
    // short.
    hasher.start(QString::fromUtf8(commandFile.readLine()).trimmed(),
                 {u"--hash-password"_s, u"--pwhash-ops"_s, u"1"_s, u"--pwhash-mem"_s, u"8192"_s});
    QVERIFY(hasher.waitForStarted());
    hasher.write(PASSWORD.toUtf8() + '\n');
    // Lets the program see the end of its input, so it cannot wait for more.
    hasher.closeWriteChannel();
    QVERIFY(hasher.waitForFinished(TIMEOUT_MS));
    QCOMPARE(hasher.exitCode(), 0);
    const QByteArray hash = hasher.readAllStandardOutput().trimmed();
    const QByteArray plain = PASSWORD.toUtf8();
    // Each hash has a random salt, so its text differs from run to run and can be verified but not
    // compared with a fixed value. The password must have arrived whole and without the line break
    // sent after it.
    QCOMPARE(crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                      static_cast<unsigned long long>(plain.size())),
             0);
}

// Runs the tests under a QCoreApplication, which gives the network classes their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestServiceAbuse)
#include "tst_serviceabuse.moc"
