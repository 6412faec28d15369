#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Form fields in the order they are sent.
using WebFormFields = QList<std::pair<QString, QString>>;

// How one request ended: the service answered (its status and body), or no answer could be had.
struct WebResult
{
    bool answered = false;
    int status = 0;
    QByteArray body;
    // Why there was no answer; empty when there was one.
    QString fault;

    // An answer whose status is below 300.
    bool succeeded() const { return answered && status < 300; }
};

// A streaming answer: the bytes are handed on as they arrive, never gathered whole. It reports
// started once the status is known (an answer of 300 or more is reported as failed instead, so
// its body never reaches the caller), progress as bytes arrive, then exactly one of finished or
// failed. Destroying it aborts the transfer silently.
class WebDownload : public QObject
{
    Q_OBJECT

public:
    ~WebDownload() override;

    // The bytes that have arrived and not yet been taken.
    QByteArray takeAvailable();
    qint64 bytesReceived() const { return m_received; }
    // The length the answer announced; -1 when it announced none.
    qint64 totalBytes() const { return m_total; }
    // Stops the transfer; nothing is reported after it.
    void abort();

signals:
    void started();
    void progress(qint64 bytesReceived, qint64 bytesTotal);
    void finished();
    void failed(const QString &message);

private:
    friend class WebClient;
    explicit WebDownload(QNetworkReply *reply, QObject *parent);
    void onMetaData();
    void onProgress();
    void onFinished();
    void fail(const QString &message);

    QPointer<QNetworkReply> m_reply;
    bool m_started = false;
    bool m_done = false;
    qint64 m_received = 0;
    qint64 m_taken = 0;
    qint64 m_total = -1;
};

// The app's one HTTPS client. Every request is a POST with a form body, so nothing secret goes in
// an address; it knows nothing of what the fields mean. Certificates are always checked: a CA
// file given by a setting is trusted beside the system's, and errors are never ignored. Redirects
// are not followed, so a 3xx is an answer like any other.
class WebClient : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        // A plain request that has not ended by then is a fault; a download is one after that long
        // without a byte.
        int timeoutMs = 30000;
        // A plain answer's body beyond this is a fault, and is never gathered.
        qint64 maxAnswerBytes = 4 * 1024 * 1024;
        // PEM certificates trusted in addition to the system's.
        QString extraCaFile;

        // The defaults, with HP_EXTRA_CA_FILE and HP_REQUEST_TIMEOUT_MS from the environment.
        static Settings fromEnvironment();
    };

    using Handler = std::function<void(const WebResult &)>;

    explicit WebClient(Settings settings = Settings::fromEnvironment(), QObject *parent = nullptr);
    ~WebClient() override;

    const Settings &settings() const { return m_settings; }

    // Sends the fields; the handler runs exactly once, later, unless context is destroyed first.
    void post(const QUrl &url, const WebFormFields &fields, QObject *context, Handler handler);
    // Sends the fields and streams the answer; the caller owns the download.
    WebDownload *download(const QUrl &url, const WebFormFields &fields);

    static QByteArray encodeForm(const WebFormFields &fields);
    // The fault text for a reply that ended without an answer; empty when it was answered.
    static QString faultOf(QNetworkReply *reply);

private:
    QNetworkReply *send(const QUrl &url, const WebFormFields &fields);

    Settings m_settings;
    QSslConfiguration m_ssl;
    QString m_caProblem;
    QNetworkAccessManager *m_manager;
};
