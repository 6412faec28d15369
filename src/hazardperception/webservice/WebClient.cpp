#include "WebClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString TIMED_OUT = u"The service did not answer in time"_s;
const QString TOO_LARGE = u"The service's answer is too large"_s;
const QString ENDED_WITHOUT_LENGTH =
    u"The answer ended with its connection without saying its length, so it may have been cut short"_s;
const QString EMPTY_ANSWER = u"The service's answer is empty"_s;

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Lets go of a reply from inside any of its own signals: aborting there directly upsets Qt.
void release(QNetworkReply *reply)
{
    reply->disconnect();
    if (reply->isRunning())
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    reply->deleteLater();
}

// Errors that Qt derives from an answer's status; every other error means no whole answer came.
bool isStatusError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}
} // namespace

WebClient::Settings WebClient::Settings::fromEnvironment()
{
    Settings settings;
    settings.extraCaFile = qEnvironmentVariable("HP_EXTRA_CA_FILE");
    bool ok = false;
    const int timeout = qEnvironmentVariableIntValue("HP_REQUEST_TIMEOUT_MS", &ok);
    if (ok && timeout > 0)
        settings.timeoutMs = timeout;
    return settings;
}

WebClient::WebClient(Settings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_ssl(QSslConfiguration::defaultConfiguration()),
      m_manager(new QNetworkAccessManager(this))
{
    // Each redirect is looked at before it is followed.
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    if (!m_settings.extraCaFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(m_settings.extraCaFile);
        // A CA that was asked for and cannot be read fails every request rather than trusting less.
        if (extra.isEmpty())
            m_caProblem = u"Cannot read the certificate authority file "_s + m_settings.extraCaFile;
        else
            m_ssl.addCaCertificates(extra);
    }
}

WebClient::~WebClient() = default;

QByteArray WebClient::encodeForm(const WebFormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QString WebClient::faultOf(QNetworkReply *reply)
{
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && isStatusError(reply->error()))
        return {};
    return reply->errorString();
}

bool WebClient::followsRedirect(Redirects kind, int status, const QUrl &from, const QUrl &to)
{
    if (to.scheme() != u"https")
        return false;
    const bool sameOrigin =
        from.scheme() == to.scheme() && from.host() == to.host() && from.port(443) == to.port(443);
    switch (status) {
    case 307:
    case 308:
        return sameOrigin;
    case 301:
    case 302:
    case 303:
        return kind == Redirects::FileFromAnyHost;
    default:
        return false;
    }
}

QNetworkReply *WebClient::send(const QUrl &url, const WebFormFields &fields, Redirects redirects,
                               std::function<void(int status)> refused)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Counts silence, not the whole time: a large answer on a slow link goes on while bytes come.
    request.setTransferTimeout(m_settings.timeoutMs);
    // One above the count kept here, which refuses the one too many as an answer, not a fault.
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS + 1);
    QNetworkReply *reply = m_manager->post(request, encodeForm(fields));
    struct Hops
    {
        QUrl at;
        int count = 0;
    };
    auto hops = std::make_shared<Hops>(Hops{url, 0});
    connect(reply, &QNetworkReply::redirected, reply, [reply, redirects, hops, refused](const QUrl &to) {
        const QUrl target = hops->at.resolved(to);
        const int status = statusOf(reply);
        if (hops->count < MAX_REDIRECTS && followsRedirect(redirects, status, hops->at, target)) {
            ++hops->count;
            hops->at = target;
            emit reply->redirectAllowed();
            return;
        }
        refused(status);
    });
    return reply;
}

void WebClient::post(const QUrl &url, const WebFormFields &fields, QObject *context, Handler handler)
{
    struct Pending
    {
        QByteArray body;
        bool done = false;
    };
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> guard(context);

    if (!m_caProblem.isEmpty()) {
        QTimer::singleShot(0, context, [handler, problem = m_caProblem] {
            WebResult result;
            result.fault = problem;
            handler(result);
        });
        return;
    }

    // Set as soon as the reply exists; a redirect is never refused before that.
    auto finishing = std::make_shared<std::function<void(WebResult)>>();
    QNetworkReply *reply = send(url, fields, Redirects::SameOrigin, [finishing](int status) {
        WebResult result;
        result.answered = true;
        result.status = status;
        (*finishing)(result);
    });
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);

    // Ends the request once: the handler sees its result and the reply is let go.
    auto finish = [reply, pending, guard, handler](WebResult result) {
        if (pending->done)
            return;
        pending->done = true;
        release(reply);
        if (guard)
            handler(result);
    };
    *finishing = finish;
    auto faultWith = [finish](const QString &message) {
        WebResult result;
        result.fault = message;
        finish(result);
    };
    const qint64 cap = m_settings.maxAnswerBytes;

    connect(timer, &QTimer::timeout, reply, [faultWith] { faultWith(TIMED_OUT); });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, faultWith] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            faultWith(TOO_LARGE);
    });
    connect(reply, &QIODevice::readyRead, reply, [reply, pending, cap, faultWith] {
        pending->body += reply->readAll();
        if (pending->body.size() > cap)
            faultWith(TOO_LARGE);
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, pending, finish] {
        pending->body += reply->readAll();
        WebResult result;
        result.fault = faultOf(reply);
        result.answered = result.fault.isEmpty();
        if (result.answered) {
            result.status = statusOf(reply);
            result.body = std::move(pending->body);
        }
        finish(result);
    });
    if (context)
        connect(context, &QObject::destroyed, reply, [faultWith] { faultWith(QString()); });
    timer->start(m_settings.totalTimeoutMs);
}

WebDownload *WebClient::download(const QUrl &url, const WebFormFields &fields)
{
    if (!m_caProblem.isEmpty()) {
        auto *download = new WebDownload(nullptr, this);
        QTimer::singleShot(0, download, [download, problem = m_caProblem] { download->fail(problem); });
        return download;
    }
    auto refusedDownload = std::make_shared<QPointer<WebDownload>>();
    QNetworkReply *reply = send(url, fields, Redirects::FileFromAnyHost, [refusedDownload](int status) {
        if (WebDownload *download = *refusedDownload)
            download->fail(WebDownload::statusText(status));
    });
    auto *download = new WebDownload(reply, this);
    *refusedDownload = download;
    return download;
}

QString WebDownload::statusText(int status)
{
    return u"The service answered with status "_s + QString::number(status);
}

WebDownload::WebDownload(QNetworkReply *reply, QObject *parent) : QObject(parent), m_reply(reply)
{
    if (!reply)
        return;
    connect(reply, &QNetworkReply::metaDataChanged, this, &WebDownload::onMetaData);
    // Every arrival is reported: Qt's own progress signal comes at most every 100 ms, and the bytes
    // of a fast connection would pile up in the reply between two of them.
    connect(reply, &QIODevice::readyRead, this, &WebDownload::onProgress);
    connect(reply, &QNetworkReply::finished, this, &WebDownload::onFinished);
    // Set once each hop's request is out: Qt hands the size only to the transfer that runs and
    // drops one set before it (a POST starts later, from the event loop; each redirect anew).
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (m_reply)
            m_reply->setReadBufferSize(WebClient::DOWNLOAD_READ_BUFFER_BYTES);
    });
}

WebDownload::~WebDownload()
{
    abort();
}

QByteArray WebDownload::takeAvailable(qint64 maxBytes)
{
    if (!m_reply)
        return {};
    QByteArray bytes = m_reply->read(maxBytes);
    m_taken += bytes.size();
    return bytes;
}

qint64 WebDownload::bytesAvailable() const
{
    return m_reply ? m_reply->bytesAvailable() : 0;
}

void WebDownload::abort()
{
    m_done = true;
    if (m_reply) {
        release(m_reply);
        m_reply = nullptr;
    }
}

void WebDownload::onMetaData()
{
    if (m_started || m_done)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    // A redirect with an address is decided on when it is reported, and followed or refused.
    if (status.toInt() >= 300 && status.toInt() < 400 && m_reply->hasRawHeader("Location"))
        return;
    if (status.toInt() >= 300) {
        fail(statusText(status.toInt()));
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_total = length.isValid() ? length.toLongLong() : -1;
    m_started = true;
    emit started();
}

void WebDownload::onProgress()
{
    if (m_done)
        return;
    if (!m_started) {
        onMetaData();
        if (!m_started)
            return;
    }
    m_received = m_taken + m_reply->bytesAvailable();
    emit progress(m_received, m_total);
}

void WebDownload::onFinished()
{
    if (m_done)
        return;
    if (const QString fault = WebClient::faultOf(m_reply); !fault.isEmpty()) {
        fail(fault);
        return;
    }
    if (!m_started) {
        onMetaData();
        if (m_done)
            return;
    }
    // Whole only as announced: every byte of the length, or the chunked encoding's last chunk. A
    // body that just ends with its connection cannot be told from a cut one.
    const qint64 arrived = m_taken + m_reply->bytesAvailable();
    const bool chunked = m_reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    if (m_total < 0 && !chunked) {
        fail(ENDED_WITHOUT_LENGTH);
        return;
    }
    if (m_total >= 0 && arrived != m_total) {
        fail(m_reply->errorString());
        return;
    }
    if (arrived == 0) {
        fail(EMPTY_ANSWER);
        return;
    }
    m_received = arrived;
    m_done = true;
    emit finished();
}

void WebDownload::fail(const QString &message)
{
    abort();
    emit failed(message);
}
