/*
 * Starts the service as a child process and talks to it over HTTPS on behalf of a test. start()
 * writes a seed file, launches the process and waits until its output names the port, and the base
 * URLs are built from that port, so control calls need a successful start() first. Requests of
 * either kind end in send(), which turns Qt's asynchronous reply into a returned value. A failing
 * start() leaves its reason in m_error.
 */
#include "ServiceFixture.h"

// Names and values are percent-encoded, so a separator inside a value cannot split a field: "a&b"
// goes out as "a%26b". Fields keep their order, and a repeated name is sent twice.
ServiceClient::Reply ServiceClient::post(const QUrl &url, const Fields &fields, const Sink &sink)
{
    QByteArray form;
    for (const auto &[name, value] : fields) {
        if (!form.isEmpty())
            form += '&';
        form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return send("POST", url, form, "application/x-www-form-urlencoded", sink);
}

// Waiting in a nested event loop means that the calling thread's other timers and slots can run
// before this returns. Failures come back in the Reply.
ServiceClient::Reply ServiceClient::send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                                         const QByteArray &contentType, const Sink &sink)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    // The loop below has no timer of its own: a stalled transfer ends because this timeout aborts
    // it, which also emits finished.
    request.setTransferTimeout(TIMEOUT_MS);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = m_manager.sendCustomRequest(request, verb, body);
    Reply result;
    QEventLoop loop;
    // Taking each piece as it arrives lets a sink follow a large download without the whole body
    // being held in memory.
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
    // Picks up what was still unread when the reply finished. This may be nothing, so a sink must
    // accept an empty piece.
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

// Linux only. A line such as "VmHWM:   5120 kB" loses its six-character label, is trimmed and cut
// at the space, which gives 5120.
qint64 ServiceFixture::peakMemoryKb() const
{
    using namespace Qt::StringLiterals;
    QFile status(u"/proc/%1/status"_s.arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool ServiceFixture::start()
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
    // One argument per line, so an argument may contain spaces; the first line is the program.
    QStringList arguments = QString::fromUtf8(commandFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (arguments.isEmpty())
        return fail(u"the service's command line is empty"_s);
    // Both are reset for a restart: the earlier listening line would otherwise match again and
    // give the old port.
    m_output.clear();
    m_port = 0;
    m_process.setProgram(arguments.takeFirst());
    if (!m_options.metadataFile.isEmpty())
        arguments << u"--metadata"_s << m_options.metadataFile;
    if (!m_options.appFolder.isEmpty())
        arguments << u"--videos"_s << m_options.appFolder;
    // Port 0 leaves the choice to the system, so the real port is known only from the service's
    // output.
    arguments << u"--port"_s << u"0"_s << u"--db"_s << databaseFile() << u"--seed"_s
              << (m_options.seedFile.isEmpty() ? m_dir.filePath(u"seed.json"_s) : m_options.seedFile)
              << u"--test-faults"_s;
    m_process.setArguments(arguments);
    // Errors go straight to the test's own error stream, and standard output stays readable for
    // the listening line.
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
    // An early exit, a process error and the time limit also end the wait; they leave m_port at 0,
    // which marks the failure.
    QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&m_process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(START_LIMIT_MS);
    m_process.start();
    loop.exec();
    // Without this, output read during the stop() below could still set m_port after the start was
    // judged a failure.
    QObject::disconnect(&m_process, nullptr, &loop, nullptr);
    if (m_port == 0) {
        // Read before stop(), which changes the process state this choice depends on.
        const QString why = m_process.state() == QProcess::NotRunning ? m_process.errorString()
                                                                      : u"no listening line in time"_s;
        stop();
        return fail(u"hp_service did not start: "_s + why + u"; output: "_s + m_output);
    }
    return true;
}

// Does nothing when the process is not running, so it can be called repeatedly. A service that
// ignores the polite request for STOP_LIMIT_MS is killed, and the second wait collects it.
void ServiceFixture::stop()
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

QString ServiceFixture::caFile()
{
    return QString::fromUtf8(HP_TEST_CA_FILE);
}

QString ServiceFixture::cheapHash(const QString &password)
{
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0)
        return {};
    const QByteArray plain = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The salt is random, so the same password gives a different string on each call.
    if (crypto_pwhash_str(hash, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return {};
    return QString::fromLatin1(hash);
}

ServiceClient::Reply ServiceFixture::control(const QByteArray &verb, const char *handler,
                                             const QByteArray &body)
{
    // The leading character is dropped because baseUrl() already ends in a slash.
    const QString path = QLatin1StringView(ServicePaths::TEST_CONTROL).sliced(1) + QLatin1StringView(handler);
    return m_client.send(verb, QUrl(baseUrl() + path), body,
                         body.isEmpty() ? QByteArray() : "application/json");
}

// Runs on each start(), even when Options names another seed file. For an account with both a
// password and a ready hash, the hash wins.
bool ServiceFixture::writeSeed()
{
    using namespace Qt::StringLiterals;

    QJsonArray accounts;
    for (const ServiceAccount &account : m_options.accounts) {
        accounts.append(
            QJsonObject{{u"id"_s, account.id},
                        {u"username"_s, account.username},
                        {u"passwordHash"_s,
                         account.passwordHash.isEmpty() ? cheapHash(account.password) : account.passwordHash},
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
    QJsonArray videoFileUsers;
    for (const auto &[username, password] : m_options.videoFileUsers)
        videoFileUsers.append(
            QJsonObject{{u"username"_s, username}, {u"passwordHash"_s, cheapHash(password)}});
    QFile seed(m_dir.filePath(u"seed.json"_s));
    const QByteArray text = QJsonDocument(QJsonObject{{u"accounts"_s, accounts},
                                                      {u"attempts"_s, attempts},
                                                      {u"videoFileUsers"_s, videoFileUsers}})
                                .toJson();
    // Truncating keeps the tail of a longer earlier seed from surviving, and a short write counts
    // as a failure. The file closes on return, before start() launches the process that reads it.
    if (!seed.open(QIODevice::WriteOnly | QIODevice::Truncate) || seed.write(text) != text.size())
        return fail(u"cannot write the seed: "_s + seed.errorString());
    return true;
}
