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

QByteArray pushedAttempt(qint64 localId)
{
    return QJsonDocument(QJsonObject{{u"id"_s, localId},
                                     {u"testModeVideoId"_s, 1101},
                                     {u"score"_s, 3},
                                     {u"clicks"_s, u"19.05,20.5"_s},
                                     {u"hasCheated"_s, false},
                                     {u"attemptDate"_s, 1766000100 + localId}})
        .toJson(QJsonDocument::Compact);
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

QTEST_GUILESS_MAIN(TestServiceAbuse)
#include "tst_serviceabuse.moc"
