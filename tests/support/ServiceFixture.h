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
    Reply post(const QUrl &url, const Fields &fields, const Sink &sink = {});

    Reply send(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
               const QByteArray &contentType = {}, const Sink &sink = {});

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
        // Users who may fetch video files only: user name and plain password.
        QList<std::pair<QString, QString>> videoFileUsers = {};
        // A seed file to start from instead of the one made of the above, where not empty.
        QString seedFile = {};
    };

    ServiceFixture() : ServiceFixture(Options{}) {}
    explicit ServiceFixture(Options options) : m_options(std::move(options)), m_client(caFile()) {}
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;
    ~ServiceFixture() { stop(); }

    // Starts the service and waits until it listens; false with errorString() otherwise. After
    // stop() it starts again on the same database and seed.
    bool start();

    void stop();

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
    static QString caFile();
    QString databaseFile() const
    {
        using namespace Qt::StringLiterals;
        return m_dir.filePath(u"service.db"_s);
    }
    QProcess &process() { return m_process; }
    // The service's peak resident memory so far, in KiB, or -1 when it cannot be read.
    qint64 peakMemoryKb() const;
    ServiceClient &client() { return m_client; }

    // Queues a fault: {"handler", "action", "status", "bytes", "delayMs", "times", "skip", "body"}.
    bool addFault(const QJsonObject &rule)
    {
        return control("POST", ServicePaths::TEST_FAULTS, QJsonDocument(rule).toJson()).status == 200;
    }
    bool clearFaults() { return control("DELETE", ServicePaths::TEST_FAULTS).status == 200; }
    // Standing behaviour of a less kind service, until set again; {} turns every switch off.
    //     service.setSwitches({{u"repeatPushes"_s, true}, {u"videoEnd"_s, u"cut"_s}});
    bool setSwitches(const QJsonObject &switches)
    {
        return control("POST", ServicePaths::TEST_SWITCHES, QJsonDocument(switches).toJson()).status == 200;
    }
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
    static QString cheapHash(const QString &password);

private:
    static constexpr int START_LIMIT_MS = 60000;
    static constexpr int STOP_LIMIT_MS = 10000;

    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    // A request to the test control's handler of that name.
    ServiceClient::Reply control(const QByteArray &verb, const char *handler, const QByteArray &body = {});

    bool writeSeed();

    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    ServiceClient m_client;
    QString m_output;
    QString m_error;
    quint16 m_port = 0;
};
