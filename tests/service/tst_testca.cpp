// The test CA that the app is told to trust vouches for this machine's loopback names only, and its
// key is gone: a CA made the same way, whose key this test keeps, signs a certificate for 127.0.0.1
// and one for 127.0.0.2, and the app's web client takes the first and refuses the second, though each
// names the address it is served from.
#include "webservice/WebClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificateExtension>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One minute bounds each child process, the web client's request and the wait for its result.
constexpr int TIMEOUT_MS = 60000;

// Answers every request on one address with "OK", over TLS with the given certificate.
class TlsResponder
{
public:
    // Returns false when a file can't be opened or the address can't be bound. No port is given,
    // so the system picks a free one, and port() is meaningful once this has succeeded.
    bool listen(const QHostAddress &address, const QString &certificateFile, const QString &keyFile)
    {
        QFile certificate(certificateFile);
        QFile key(keyFile);
        if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(QSslCertificate(&certificate, QSsl::Pem));
        // The algorithm has to match the file, since a QSslKey told the wrong one comes out null;
        // initTestCase() asks for an EC key for the same reason.
        ssl.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
        m_server.setSslConfiguration(ssl);
        // One signal can stand for several queued connections, so the loop drains the queue until
        // it gets null.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // The blank line that ends the request headers triggers the answer; the form
                    // fields sent by the client are not looked at.
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
                        // Closing this way first sends what is still waiting to be written, so the
                        // answer isn't cut off.
                        socket->disconnectFromHost();
                    }
                });
                // The server owns its sockets until it is destroyed, so each is freed once it
                // disconnects, and deferred because the signal comes from the socket itself.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(address);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QSslServer m_server;
};

// True just for a normal exit with code 0 within the time limit. A program that can't be started
// also gives false, because the wait fails at once. Its error output goes to the test's own, where
// a failed step can be read.
bool run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(TIMEOUT_MS) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

class TestTestCa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildsCaIsConstrainedAndKeyless();
    void certificatesForOtherHostsAreRefused_data();
    void certificatesForOtherHostsAreRefused();

private:
    QTemporaryDir m_dir;
};

void TestTestCa::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString openssl = QString::fromUtf8(HP_OPENSSL);
    // The CA and a certificate for 127.0.0.2, made as the build makes its own but keeping the key.
    QFile ext(QString::fromUtf8(HP_SERVER_EXT_FILE));
    QVERIFY(ext.open(QIODevice::ReadOnly));
    // The build's extension file is the template, so the second certificate differs from the
    // build's in its names and keeps the other extension lines.
    QByteArray otherExt = ext.readAll();
    QVERIFY(otherExt.contains("IP:127.0.0.1"));
    otherExt.replace("IP:127.0.0.1, DNS:localhost", "IP:127.0.0.2");
    QFile otherExtFile(m_dir.filePath(u"other.ext"_s));
    QVERIFY(otherExtFile.open(QIODevice::WriteOnly));
    otherExtFile.write(otherExt);
    // Closing flushes the text to disk before another process reads it.
    otherExtFile.close();
    // Keeping the key leaves ca.key in the folder, which the signing step below needs. CMake takes
    // the definitions just when they come before the script option.
    QVERIFY(run(QString::fromUtf8(HP_CMAKE_COMMAND),
                {u"-DOPENSSL="_s + openssl, u"-DOUT_DIR="_s + m_dir.path(),
                 u"-DEXT_FILE="_s + otherExtFile.fileName(), u"-DKEEP_CA_KEY=ON"_s, u"-P"_s,
                 QString::fromUtf8(HP_MAKE_TEST_CA)},
                m_dir.path()));
    // The test row picks its files by base name, so the script's pair becomes "other" and the pair
    // made below is "local".
    QVERIFY(QFile::rename(m_dir.filePath(u"server.pem"_s), m_dir.filePath(u"other.pem"_s)));
    QVERIFY(QFile::rename(m_dir.filePath(u"server.key"_s), m_dir.filePath(u"other.key"_s)));

    // The same CA signs a certificate for this machine's own address, as the build's CA did.
    QVERIFY(run(openssl,
                {u"req"_s, u"-new"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                 u"-nodes"_s, u"-subj"_s, u"/CN=localhost"_s, u"-keyout"_s, u"local.key"_s, u"-out"_s,
                 u"local.csr"_s},
                m_dir.path()));
    // The extension file is passed here because the address is added at signing: the request above
    // holds a common name and no alternative names.
    QVERIFY(run(openssl,
                {u"x509"_s, u"-req"_s, u"-in"_s, u"local.csr"_s, u"-CA"_s, u"ca.pem"_s, u"-CAkey"_s,
                 u"ca.key"_s, u"-CAcreateserial"_s, u"-days"_s, u"1"_s, u"-extfile"_s,
                 QString::fromUtf8(HP_SERVER_EXT_FILE), u"-out"_s, u"local.pem"_s},
                m_dir.path()));
}

void TestTestCa::buildsCaIsConstrainedAndKeyless()
{
    const QString caFile = QString::fromUtf8(HP_TEST_CA_FILE);
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(caFile);
    QCOMPARE(authorities.size(), 1);
    bool constrained = false;
    // Critical matters as much as present: a verifier that doesn't understand a critical extension
    // must reject the certificate, while it may ignore another.
    for (const QSslCertificateExtension &extension : authorities.first().extensions())
        constrained = constrained || (extension.name() == u"nameConstraints"_s && extension.isCritical());
    QVERIFY(constrained);
    const QDir folder = QFileInfo(caFile).dir();
    // The listing is sorted by name, so it can be compared whole; a ca.key left behind would be a
    // fourth entry.
    QCOMPARE(folder.entryList(QDir::Files), (QStringList{u"ca.pem"_s, u"server.key"_s, u"server.pem"_s}));
    // The mask keeps the group's and others' read bits, and both must be off; the owner's bits are
    // not judged.
    QCOMPARE(QFile::permissions(folder.filePath(u"server.key"_s)) & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
}

void TestTestCa::certificatesForOtherHostsAreRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("trusted");

    QTest::newRow("this machine") << u"127.0.0.1"_s << u"local"_s << true;
    QTest::newRow("another host") << u"127.0.0.2"_s << u"other"_s << false;
}

void TestTestCa::certificatesForOtherHostsAreRefused()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(bool, trusted);

    TlsResponder responder;
    QVERIFY(responder.listen(QHostAddress(address), m_dir.filePath(name + u".pem"_s),
                             m_dir.filePath(name + u".key"_s)));
    WebClient client(
        {.timeoutMs = TIMEOUT_MS, .maxAnswerBytes = 1024, .extraCaFile = m_dir.filePath(u"ca.pem"_s)});
    // Empty means that no result has come yet, which keeps a request still under way apart from
    // one that ended in a fault.
    std::optional<WebResult> result;
    QObject context;
    client.post(QUrl(u"https://%1:%2/Remoting/GetUserAccounts.ashx"_s.arg(address).arg(responder.port())),
                {{u"username"_s, u"demo"_s}}, &context,
                [&result](const WebResult &ended) { result = ended; });
    // The responder runs in this same thread, so the wait must keep the event loop turning for
    // both ends of the connection.
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), TIMEOUT_MS);
    QCOMPARE(result->answered, trusted);
    // A refused certificate has to end in a result with a fault text, not in silence until the
    // time limit.
    if (trusted)
        QCOMPARE(result->body, "OK");
    else
        QVERIFY(!result->fault.isEmpty());
}

QTEST_GUILESS_MAIN(TestTestCa)
#include "tst_testca.moc"
