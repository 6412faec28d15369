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

    // Of the bytes that have arrived and not yet been taken, at most maxBytes.
    QByteArray takeAvailable(qint64 maxBytes);
    qint64 bytesAvailable() const;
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
    static QString statusText(int status);

    QPointer<QNetworkReply> m_reply;
    bool m_started = false;
    bool m_done = false;
    qint64 m_received = 0;
    qint64 m_taken = 0;
    qint64 m_total = -1;
};

// The app's one HTTPS client. Every request is a POST with a form body, so nothing secret goes in
// an address; it knows nothing of what the fields mean. Certificates are always checked: a CA
// file given by a setting is trusted beside the system's, and errors are never ignored.
// Redirects, at most MAX_REDIRECTS and never to plain HTTP: a 307 or 308, which sends the form
// again, only to the same scheme, host and port; a download's 301, 302 or 303, which turns it into
// a GET without the form (so no password), to an HTTPS address on any host, as when files lie on
// another host. Any other redirect is an answer like any other, and fails.
class WebClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_REDIRECTS = 5;
    // A download's reply holds at most this much that its reader has not taken (a slow disk, a
    // busy device); beyond it the network waits. Qt lets the network read on only once the reply
    // has been emptied, so a much smaller bound stops a fast link at every turn of the reader.
    static constexpr qint64 DOWNLOAD_READ_BUFFER_BYTES = 8 * 1024 * 1024;

    struct Settings
    {
        // A request that goes that long without a byte either way is a fault.
        int timeoutMs = 30000;
        // A plain request that has not ended by then is a fault however its bytes come: long
        // enough for a whole answer of maxAnswerBytes at 5 KB/s.
        int totalTimeoutMs = 15 * 60 * 1000;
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

    enum class Redirects
    {
        SameOrigin,      // 307 and 308 to the same origin only
        FileFromAnyHost, // also 301, 302 and 303 to HTTPS on any host
    };
    // Whether a redirect of that status from one address to the other is followed.
    static bool followsRedirect(Redirects kind, int status, const QUrl &from, const QUrl &to);

private:
    // Refused is told the status of a redirect that is not followed; the reply stops.
    QNetworkReply *send(const QUrl &url, const WebFormFields &fields, Redirects redirects,
                        std::function<void(int status)> refused);

    Settings m_settings;
    QSslConfiguration m_ssl;
    QString m_caProblem;
    QNetworkAccessManager *m_manager;
};
