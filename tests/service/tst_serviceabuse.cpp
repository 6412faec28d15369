// The stand-in web service against a client that means harm, over real HTTPS: bodies and heads too
// large to hold, sent announced, chunked or as endless header lines.
#include "ServiceFixture.h"

#include <QSslSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString USER = u"demo"_s;
const QString PASSWORD = u"secret pass+word&"_s;
constexpr qint64 CAR = 101;
constexpr qint64 MIB = 1024 * 1024;
constexpr qint64 BODY_LIMIT = 4 * MIB;
constexpr int TIMEOUT_MS = 120000;

qint64 peakMemoryKb(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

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
    QSslSocket socket;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(ServiceFixture::caFile());
    socket.setSslConfiguration(ssl);
    socket.connectToHostEncrypted(u"127.0.0.1"_s, port);
    if (!socket.waitForEncrypted(TIMEOUT_MS))
        return -1;
    socket.write(head);
    for (qint64 sent = 0;
         sent < streamed && socket.state() == QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0;
         sent += piece.size()) {
        socket.write(piece);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(TIMEOUT_MS)) {
        }
    }
    while (!socket.canReadLine() && socket.waitForReadyRead(TIMEOUT_MS)) {
    }
    const QList<QByteArray> statusLine = socket.readLine().split(' ');
    return statusLine.size() >= 2 && statusLine[0].startsWith("HTTP/1.1") ? statusLine[1].toInt() : 0;
}

QByteArray formHead(const QByteArray &framing)
{
    return "POST /Remoting/GetUserAccounts.ashx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n" +
           framing + "\r\n";
}

} // namespace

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

private:
    ServiceClient::Reply call(const QString &handler, const ServiceClient::Fields &fields)
    {
        return m_service.client().post(QUrl(m_service.webServiceBaseUrl() + handler), fields);
    }
    ServiceClient::Fields listFields() const
    {
        return {
            {u"username"_s, USER}, {u"password"_s, PASSWORD}, {u"userDeviceId"_s, u"-1"_s}, {u"t"_s, u"1"_s}};
    }

    ServiceFixture m_service{ServiceFixture::Options{
        .accounts = {{CAR, USER, PASSWORD, u"Sam"_s, u"Learner"_s, u"Car"_s}}, .attempts = {}}};
};

void TestServiceAbuse::initTestCase()
{
    QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
}

void TestServiceAbuse::oversizedRequestsAreNotHeld_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("streamed");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<bool>("answers413");

    const QByteArray bytes(64 * 1024, 'a');
    QTest::newRow("announced length")
        << formHead("Content-Length: 300000000\r\n") << qint64(0) << bytes << true;
    QTest::newRow("chunked") << formHead("Transfer-Encoding: chunked\r\n") << 64 * MIB
                             << QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n"
                             << false;
    QTest::newRow("endless header line")
        << QByteArray("POST /Remoting/GetUserAccounts.ashx HTTP/1.1\r\nX-Long: ") << 64 * MIB << bytes
        << false;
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

    const qint64 pid = m_service.process().processId();
    const qint64 peakBefore = peakMemoryKb(pid);
    QVERIFY(peakBefore > 0);
    const int status = exchange(m_service.port(), head, streamed, piece);
    if (answers413)
        QCOMPARE(status, 413);
    else
        QVERIFY2(status == 413 || status == 400 || status == 0, qPrintable(QString::number(status)));
    QCOMPARE(call(u"GetUserAccounts.ashx"_s, listFields()).status, 200);
#ifdef __SANITIZE_ADDRESS__
    QSKIP("The address sanitizer holds freed memory back for checks, so the peak says nothing here");
#endif
    // Past the limit the bytes are dropped as they come: the peak grows by less than a limit's worth.
    QCOMPARE_LT(peakMemoryKb(pid) - peakBefore, 2 * BODY_LIMIT / 1024);
}

void TestServiceAbuse::formBodiesUpToTheLimitAreRead_data()
{
    QTest::addColumn<qint64>("padding");
    QTest::addColumn<int>("status");

    // cpp-httplib alone refuses form bodies over 8 KiB.
    QTest::newRow("over 8 KiB") << qint64(9000) << 200;
    QTest::newRow("just under the limit") << BODY_LIMIT - 4096 << 200;
    QTest::newRow("just over the limit") << BODY_LIMIT << 413;
}

void TestServiceAbuse::formBodiesUpToTheLimitAreRead()
{
    QFETCH(qint64, padding);
    QFETCH(int, status);

    ServiceClient::Fields fields = listFields();
    fields.append({u"padding"_s, QString(padding, u'x')});
    const auto reply = call(u"GetUserAccounts.ashx"_s, fields);
    QCOMPARE(reply.status, status);
    if (status == 200)
        QCOMPARE(QJsonDocument::fromJson(reply.body).array().size(), 1);
}

void TestServiceAbuse::largePushIsStored()
{
    const auto device =
        call(u"CreateUserDevice.ashx"_s, listFields() + ServiceClient::Fields{{u"userId"_s, u"101"_s}});
    QCOMPARE(device.status, 200);
    QByteArray attempts = "[";
    for (int localId = 1; localId <= 2000; ++localId)
        attempts += (localId > 1 ? "," : "") + pushedAttempt(localId);
    attempts += ']';
    QVERIFY(attempts.size() > 200 * 1024);
    const auto reply =
        call(u"PushVideoAttemptData.ashx"_s, {{u"attemptsJson"_s, QString::fromUtf8(attempts)},
                                              {u"userDeviceId"_s, QString::fromUtf8(device.body)},
                                              {u"username"_s, USER},
                                              {u"password"_s, PASSWORD}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(m_service.attempts().size(), 2000);
}

void TestServiceAbuse::outOfRangeIdsAreRefused_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<ServiceClient::Fields>("fields");
    QTest::addColumn<int>("status");

    constexpr qint64 PAST_32_BITS = qint64(1) << 32;
    const auto device =
        call(u"CreateUserDevice.ashx"_s, listFields() + ServiceClient::Fields{{u"userId"_s, u"101"_s}});
    QCOMPARE(device.status, 200);
    const qint64 deviceId = device.body.toLongLong();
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
    const qint64 ownDevice = -2;
    QTest::newRow("push, well formed") << push << attemptRequest({}, 0, ownDevice) << 200;
    // 2^32 + 1101 would pass a narrowed check as video 1101.
    QTest::newRow("push, video id past 32 bits")
        << push << attemptRequest(u"testModeVideoId"_s, PAST_32_BITS + 1101, ownDevice) << 400;
    QTest::newRow("push, attempt id past 32 bits")
        << push << attemptRequest(u"id"_s, PAST_32_BITS + 1, ownDevice) << 400;
    QTest::newRow("push, negative attempt id") << push << attemptRequest(u"id"_s, -1, ownDevice) << 400;
    QTest::newRow("push, date past 32 bits")
        << push << attemptRequest(u"attemptDate"_s, qint64(INT32_MAX) + 1, ownDevice) << 400;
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
    const QString base =
        handler == u"GetVideoFile.ashx"_s ? m_service.videoServiceBaseUrl() : m_service.webServiceBaseUrl();
    const auto reply = m_service.client().post(QUrl(base + handler), fields);
    QCOMPARE(reply.status, status);
    if (status == 400)
        QCOMPARE(m_service.attempts().size(), storedBefore);
}

QTEST_GUILESS_MAIN(TestServiceAbuse)
#include "tst_serviceabuse.moc"
