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
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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

QNetworkReply *WebClient::send(const QUrl &url, const WebFormFields &fields)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(m_settings.timeoutMs);
    return m_manager->post(request, encodeForm(fields));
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

    QNetworkReply *reply = send(url, fields);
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
    timer->start(m_settings.timeoutMs);
}

WebDownload *WebClient::download(const QUrl &url, const WebFormFields &fields)
{
    if (!m_caProblem.isEmpty()) {
        auto *download = new WebDownload(nullptr, this);
        QTimer::singleShot(0, download, [download, problem = m_caProblem] { download->fail(problem); });
        return download;
    }
    return new WebDownload(send(url, fields), this);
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
}

WebDownload::~WebDownload()
{
    abort();
}

QByteArray WebDownload::takeAvailable()
{
    if (!m_reply)
        return {};
    QByteArray bytes = m_reply->readAll();
    m_taken += bytes.size();
    return bytes;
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
    if (status.toInt() >= 300) {
        fail(u"The service answered with status "_s + QString::number(status.toInt()));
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
    m_done = true;
    emit finished();
}

void WebDownload::fail(const QString &message)
{
    abort();
    emit failed(message);
}
