#pragma once

// Runs the stand-in web service (hp_service) for one test: a free port, a database and seed in a
// temporary folder, test faults on, and the build's metadata file and app folder. Its control calls
// go over real HTTPS that trusts only the test CA.
//
//     ServiceFixture service({.accounts = {{101, u"demo"_s, u"secret"_s, u"Sam"_s, u"Learner"_s,
//     u"Car"_s}}}); QVERIFY2(service.start(), qPrintable(service.errorString()));
//     service.addFault({{u"handler"_s, u"PullVideoAttemptData.ashx"_s}, {u"action"_s,
//     u"close-before"_s}});

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <sodium.h>

#include "webservice/ServicePaths.h"

#include <functional>
#include <utility>

struct ServiceAccount
{
    qint64 id = 0;
    QString username;
    QString password; // plain; the fixture stores a cheap hash of it
    QString firstName;
    QString lastName;
    QString testGroupDescription;
    // Stored as it is instead of a cheap hash of the password, where not empty.
    QString passwordHash = {};
};

// An attempt already on the service, made on another device.
struct ServiceAttempt
{
    qint64 accountId = 0;
    qint64 deviceId = 0;
    qint64 localId = 0;
    qint64 testModeVideoId = 0;
    qint64 score = 0;
    QString clicks;
    bool hasCheated = false;
    qint64 attemptDate = 0;
};

// A small synchronous HTTPS client for tests: each call waits in a local event loop for its answer.
class ServiceClient
{
public:
    struct Reply
    {
        int status = 0; // 0 when no status line arrived
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorString;
        qint64 bytesReceived = 0;
        // No complete answer came: the connection failed, dropped or broke the protocol. An answer
        // with a failing status is not a fault.
        bool faulted() const
        {
            return error != QNetworkReply::NoError &&
                   (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure);
        }
    };
    using Fields = QList<std::pair<QString, QString>>;
    using Sink = std::function<void(const QByteArray &)>;

    explicit ServiceClient(const QString &caFile) : m_ssl(QSslConfiguration::defaultConfiguration())
    {
        m_ssl.addCaCertificates(caFile);
    }

    // A form POST; with a sink, the body is handed over piece by piece as it arrives and not kept.
    Reply post(const QUrl &url, const Fields &fields, const Sink &sink = {})
    {
        QByteArray form;
        for (const auto &[name, value] : fields) {
            if (!form.isEmpty())
                form += '&';
            form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        return send("POST", url, form, "application/x-www-form-urlencoded", sink);
    }

    Reply send(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
               const QByteArray &contentType = {}, const Sink &sink = {})
    {
        QNetworkRequest request(url);
        request.setSslConfiguration(m_ssl);
        request.setTransferTimeout(TIMEOUT_MS);
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply *reply = m_manager.sendCustomRequest(request, verb, body);
        Reply result;
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&result, reply, &sink] {
            const QByteArray piece = reply->readAll();
            result.bytesReceived += piece.size();
            if (sink)
                sink(piece);
            else
                result.body += piece;
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray rest = reply->readAll();
        result.bytesReceived += rest.size();
        if (sink)
            sink(rest);
        else
            result.body += rest;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.error = reply->error();
        result.errorString = reply->errorString();
        reply->deleteLater();
        return result;
    }

    // Closes the connections kept open for reuse, so that a stopping service need not wait on them.
    void closeConnections() { m_manager.clearConnectionCache(); }

private:
    static constexpr int TIMEOUT_MS = 120000;

    QNetworkAccessManager m_manager;
    QSslConfiguration m_ssl;
};

class ServiceFixture
{
public:
    struct Options
    {
        QList<ServiceAccount> accounts;
        QList<ServiceAttempt> attempts;
        // Another metadata file or folder of clips than the build's, where not empty.
        QString metadataFile = {};
        QString appFolder = {};
    };

    ServiceFixture() : ServiceFixture(Options{}) {}
    explicit ServiceFixture(Options options) : m_options(std::move(options)), m_client(caFile()) {}
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;
    ~ServiceFixture() { stop(); }

    // Starts the service and waits until it listens; false with errorString() otherwise. After
    // stop() it starts again on the same database and seed.
    bool start()
    {
        using namespace Qt::StringLiterals;

        if (!m_dir.isValid())
            return fail(u"no temporary folder: "_s + m_dir.errorString());
        if (!writeSeed())
            return false;
        // The build's command line, as scripts/run.sh starts it; a later option overrides an earlier.
        QFile commandFile(QString::fromUtf8(HP_SERVICE_COMMAND_FILE));
        if (!commandFile.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(u"cannot read the service's command line: "_s + commandFile.errorString());
        QStringList arguments = QString::fromUtf8(commandFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (arguments.isEmpty())
            return fail(u"the service's command line is empty"_s);
        m_output.clear();
        m_port = 0;
        m_process.setProgram(arguments.takeFirst());
        if (!m_options.metadataFile.isEmpty())
            arguments << u"--metadata"_s << m_options.metadataFile;
        if (!m_options.appFolder.isEmpty())
            arguments << u"--videos"_s << m_options.appFolder;
        arguments << u"--port"_s << u"0"_s << u"--db"_s << databaseFile() << u"--seed"_s
                  << m_dir.filePath(u"seed.json"_s) << u"--test-faults"_s;
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        const QRegularExpression listening(u"^listening on 127\\.0\\.0\\.1:(\\d+)\\n"_s);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, [&] {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (const QRegularExpressionMatch match = listening.match(m_output); match.hasMatch()) {
                m_port = match.captured(1).toUShort();
                loop.quit();
            }
        });
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&m_process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(START_LIMIT_MS);
        m_process.start();
        loop.exec();
        QObject::disconnect(&m_process, nullptr, &loop, nullptr);
        if (m_port == 0) {
            const QString why = m_process.state() == QProcess::NotRunning ? m_process.errorString()
                                                                          : u"no listening line in time"_s;
            stop();
            return fail(u"hp_service did not start: "_s + why + u"; output: "_s + m_output);
        }
        return true;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_client.closeConnections();
        m_process.terminate();
        if (!m_process.waitForFinished(STOP_LIMIT_MS)) {
            m_process.kill();
            m_process.waitForFinished(STOP_LIMIT_MS);
        }
    }

    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }
    QString baseUrl() const
    {
        using namespace Qt::StringLiterals;
        return u"https://127.0.0.1:%1/"_s.arg(m_port);
    }
    QString webServiceBaseUrl() const
    {
        return baseUrl() + QLatin1StringView(ServicePaths::WEB_SERVICE).sliced(1);
    }
    QString videoServiceBaseUrl() const
    {
        return baseUrl() + QLatin1StringView(ServicePaths::VIDEO_SERVICE).sliced(1);
    }
    static QString caFile() { return QString::fromUtf8(HP_TEST_CA_FILE); }
    QString databaseFile() const
    {
        using namespace Qt::StringLiterals;
        return m_dir.filePath(u"service.db"_s);
    }
    QProcess &process() { return m_process; }
    ServiceClient &client() { return m_client; }

    // Queues a fault: {"handler", "action", "status", "bytes", "delayMs", "times", "skip", "body"}.
    bool addFault(const QJsonObject &rule)
    {
        return control("POST", ServicePaths::TEST_FAULTS, QJsonDocument(rule).toJson()).status == 200;
    }
    bool clearFaults() { return control("DELETE", ServicePaths::TEST_FAULTS).status == 200; }
    // [{"handler": "PushVideoAttemptData.ashx", "fields": {...}}, ...] in arrival order.
    QJsonArray requests()
    {
        return QJsonDocument::fromJson(control("GET", ServicePaths::TEST_REQUESTS).body).array();
    }
    bool clearRequests() { return control("DELETE", ServicePaths::TEST_REQUESTS).status == 200; }
    // Every stored attempt: id, accountId, deviceId, localId, testModeVideoId, score, clicks, ...
    QJsonArray attempts()
    {
        return QJsonDocument::fromJson(control("GET", ServicePaths::TEST_ATTEMPTS).body).array();
    }

    // A hash at the lowest cost libsodium allows, so seeding stays fast; the service reads the cost
    // from the hash itself.
    static QString cheapHash(const QString &password)
    {
        if (sodium_init() < 0)
            return {};
        const QByteArray plain = password.toUtf8();
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, plain.constData(), static_cast<unsigned long long>(plain.size()),
                              crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
            return {};
        return QString::fromLatin1(hash);
    }

private:
    static constexpr int START_LIMIT_MS = 60000;
    static constexpr int STOP_LIMIT_MS = 10000;

    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    // A request to the test control's handler of that name.
    ServiceClient::Reply control(const QByteArray &verb, const char *handler, const QByteArray &body = {})
    {
        const QString path =
            QLatin1StringView(ServicePaths::TEST_CONTROL).sliced(1) + QLatin1StringView(handler);
        return m_client.send(verb, QUrl(baseUrl() + path), body,
                             body.isEmpty() ? QByteArray() : "application/json");
    }

    bool writeSeed()
    {
        using namespace Qt::StringLiterals;

        QJsonArray accounts;
        for (const ServiceAccount &account : m_options.accounts) {
            accounts.append(
                QJsonObject{{u"id"_s, account.id},
                            {u"username"_s, account.username},
                            {u"passwordHash"_s, account.passwordHash.isEmpty() ? cheapHash(account.password)
                                                                               : account.passwordHash},
                            {u"firstName"_s, account.firstName},
                            {u"lastName"_s, account.lastName},
                            {u"testGroupDescription"_s, account.testGroupDescription}});
        }
        QJsonArray attempts;
        for (const ServiceAttempt &attempt : m_options.attempts) {
            attempts.append(QJsonObject{{u"accountId"_s, attempt.accountId},
                                        {u"deviceId"_s, attempt.deviceId},
                                        {u"localId"_s, attempt.localId},
                                        {u"testModeVideoId"_s, attempt.testModeVideoId},
                                        {u"score"_s, attempt.score},
                                        {u"clicks"_s, attempt.clicks},
                                        {u"hasCheated"_s, attempt.hasCheated},
                                        {u"attemptDate"_s, attempt.attemptDate}});
        }
        QFile seed(m_dir.filePath(u"seed.json"_s));
        const QByteArray text =
            QJsonDocument(QJsonObject{{u"accounts"_s, accounts}, {u"attempts"_s, attempts}}).toJson();
        if (!seed.open(QIODevice::WriteOnly | QIODevice::Truncate) || seed.write(text) != text.size())
            return fail(u"cannot write the seed: "_s + seed.errorString());
        return true;
    }

    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    ServiceClient m_client;
    QString m_output;
    QString m_error;
    quint16 m_port = 0;
};
