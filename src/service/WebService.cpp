/*
 * Answers form POSTs for account lookup, device registration, pushing and pulling attempts, and
 * fetching video files. A route reads the form and serve runs the handler through answerOf, which
 * turns a thrown Refusal into its status and text; send then puts the resulting Answer on the
 * response. With the test-fault setting on, serve also logs the request, and play may replace,
 * delay or cut the answer, steered by the local control routes. Handlers verify credentials
 * through the shared login guard before they touch an account's data. Videos are redirected only
 * once attachFileOrigin has stored a port.
 */
#include "WebService.h"

#include "PasswordHasher.h"
#include "RequestBody.h"
#include "ServerLimits.h"
#include "ServicePaths.h"
#include "ServiceStore.h"
#include "VideoCatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// A request the service turns down, with the status and the short text it answers.
struct Refusal
{
    // The type does not derive from std::exception, so answerOf has to catch it by name; thrown
    // outside answerOf it would reach the server's handler as an unknown exception.
    int status;
    std::string text;
};

// Largest piece that the streaming paths read and write at once, so their memory use does not grow
// with the size of a video.
constexpr std::size_t CHUNK_SIZE = 64 * 1024;
// What a client reads in place of an exception's own message, which goes to stderr.
constexpr char INTERNAL_ERROR[] = "internal error";

// Only an absent name is refused: an empty value passes, and of a repeated name the first value
// counts.
std::string field(const httplib::Params &fields, const std::string &name)
{
    const auto found = fields.equal_range(name);
    if (found.first == found.second)
        throw Refusal{400, "missing field " + name};
    return found.first->second;
}

std::int64_t integerField(const httplib::Params &fields, const std::string &name)
{
    const std::string text = field(fields, name);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12" gives 12, while "12x", " 12", "+12" and an empty
    // text are refused, as is a number that does not fit in 64 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw Refusal{400, "field " + name + " is not an integer"};
    return value;
}

std::optional<std::int64_t> jsonInteger(const QJsonValue &value)
{
    // The value is read as a double, which holds whole numbers without gaps only up to this bound.
    // A fraction such as 1.5, a double beyond the bound or a string such as "5" gives nullopt, so
    // the cast at the end never rounds.
    constexpr double LARGEST_EXACT = 9007199254740992.0;
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || std::fabs(number) > LARGEST_EXACT)
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// What an integer of the protocol may hold: ids are never negative but for the -1 that stands for
// "none" in some fields, and every integer the app keeps fits in 32 signed bits.
enum class Range
{
    Id,
    IdOrNone,
    Signed32,
};

// Every id and 32-bit integer of a request passes here once, so that none is narrowed later into
// another value than the one stored or checked.
std::int32_t checked(std::int64_t value, Range range, const std::string &name)
{
    // Only the lower bound varies; the upper one is INT32_MAX for all three ranges. So -1 passes
    // as a userDeviceId where none is needed yet, but is refused as a userId.
    const std::int64_t lowest = range == Range::Id ? 0 : range == Range::IdOrNone ? -1 : INT32_MIN;
    if (value < lowest || value > INT32_MAX)
        throw Refusal{400, name + " is out of range"};
    return static_cast<std::int32_t>(value);
}

// Text that is no integer and an integer out of range both end in status 400, but with different
// messages, since parsing comes first.
std::int32_t checkedField(const httplib::Params &fields, const std::string &name, Range range = Range::Id)
{
    return checked(integerField(fields, name), range, name);
}

std::string compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

// The empty file path marks an answer whose content is the body; send goes by that to choose
// between body and file.
WebService::Answer json(const QJsonArray &array)
{
    return WebService::Answer{200, "application/json", compact(array), {}, 0};
}

WebService::Answer text(int status, const std::string &body)
{
    return WebService::Answer{status, "text/plain", body, {}, 0};
}

// Whether the current request's password verified, once a handler has checked it; each request runs
// on one thread from start to end, so the request log can learn it without a handler passing it on.
thread_local std::optional<bool> t_passwordVerified;

std::vector<ServiceStore::Account> verifiedAccounts(ServiceStore &store, LoginGuard &logins,
                                                    const std::string &username, const std::string &password)
{
    LoginGuard::Login login = logins.verified(username, store.accountsOf(username), password);
    // If the guard reports that it did not check the password, the flag stays unset, and serve
    // falls back on passwordMatches for its log entry.
    if (login.checked)
        t_passwordVerified = !login.accounts.empty();
    return std::move(login.accounts);
}

// An account's user, or a user who may fetch video files only; the guard checks the two alike.
bool mayFetchVideoFiles(ServiceStore &store, LoginGuard &logins, const std::string &username,
                        const std::string &password)
{
    std::vector<ServiceStore::Account> candidates = store.accountsOf(username);
    // This made-up account serves the password check alone: its id 0 never leaves the function,
    // which reports just whether some candidate verified.
    if (const std::optional<std::string> hash = store.videoFileUserHash(username))
        candidates.push_back(ServiceStore::Account{0, username, *hash, {}, {}, {}});
    LoginGuard::Login login = logins.verified(username, std::move(candidates), password);
    if (login.checked)
        t_passwordVerified = !login.accounts.empty();
    return !login.accounts.empty();
}

bool holds(const std::vector<ServiceStore::Account> &accounts, std::int64_t accountId)
{
    return std::any_of(accounts.begin(), accounts.end(),
                       [accountId](const ServiceStore::Account &account) { return account.id == accountId; });
}

// The account that the asking device is registered to, once the credentials verify for it.
std::int64_t authorisedDeviceAccount(ServiceStore &store, LoginGuard &logins, const httplib::Params &fields)
{
    const std::string username = field(fields, "username");
    const std::string password = field(fields, "password");
    const std::int64_t deviceId = checkedField(fields, "userDeviceId");
    // The fields are read first, so a malformed request is refused before the guard is asked. The
    // device is looked up last, so a caller without the password gets the same 401 whether or not
    // the device exists.
    const std::vector<ServiceStore::Account> verified = verifiedAccounts(store, logins, username, password);
    if (verified.empty())
        throw Refusal{401, "incorrect username or password"};
    const std::optional<std::int64_t> accountId = store.accountOfDevice(deviceId);
    // A user name can cover several accounts, and the device's own account must be among those
    // that verified: a device of account 7 is refused when only account 5 did.
    if (!accountId || !holds(verified, *accountId))
        throw Refusal{403, "the device is not registered to this user"};
    return *accountId;
}

// Leaves out the account, device and local id, which a pulling client is not sent; the test
// control's attempts route adds them itself.
QJsonObject attemptJson(const ServiceStore::Attempt &attempt)
{
    return QJsonObject{{u"id"_s, static_cast<qint64>(attempt.id)},
                       {u"testModeVideoId"_s, static_cast<qint64>(attempt.testModeVideoId)},
                       {u"score"_s, static_cast<qint64>(attempt.score)},
                       {u"clicks"_s, QString::fromStdString(attempt.clicks)},
                       {u"hasCheated"_s, attempt.hasCheated},
                       {u"attemptDate"_s, static_cast<qint64>(attempt.attemptDate)}};
}

// Builds the complete list before anything is stored, so one bad element refuses the whole push.
// An empty array gives an empty list. accountId and deviceId keep their 0 here, because
// storeAttempts takes both as arguments of its own.
std::vector<ServiceStore::Attempt> readPushedAttempts(const std::string &attemptsJson,
                                                      const VideoCatalogue &catalogue)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(attemptsJson), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw Refusal{400, "attemptsJson is not a JSON array"};
    std::vector<ServiceStore::Attempt> attempts;
    for (const QJsonValue &element : document.array()) {
        // For an element of another type this is an empty object, in which the lookups below find
        // nothing; the check after them then refuses the element.
        const QJsonObject object = element.toObject();
        const auto localId = jsonInteger(object.value(u"id"_s));
        const auto videoId = jsonInteger(object.value(u"testModeVideoId"_s));
        const auto score = jsonInteger(object.value(u"score"_s));
        const auto date = jsonInteger(object.value(u"attemptDate"_s));
        const QJsonValue clicks = object.value(u"clicks"_s);
        const QJsonValue hasCheated = object.value(u"hasCheated"_s);
        if (!element.isObject() || !localId || !videoId || !score || !date || !clicks.isString() ||
            !hasCheated.isBool())
            throw Refusal{400, "attemptsJson holds an attempt with missing or mistyped members"};
        ServiceStore::Attempt attempt;
        attempt.localId = checked(*localId, Range::Id, "id");
        attempt.testModeVideoId = checked(*videoId, Range::Id, "testModeVideoId");
        attempt.score = checked(*score, Range::Signed32, "score");
        // The range check has to come before this cast: with a 32-bit int, an id of 4294967301
        // would turn into 5 and could pass for a known video.
        if (!catalogue.isTestModeVideo(static_cast<int>(attempt.testModeVideoId)))
            throw Refusal{400, "unknown testModeVideoId " + std::to_string(attempt.testModeVideoId)};
        attempt.clicks = clicks.toString().toStdString();
        attempt.hasCheated = hasCheated.toBool();
        attempt.attemptDate = checked(*date, Range::Signed32, "attemptDate");
        attempts.push_back(std::move(attempt));
    }
    return attempts;
}

// Refusals and runtime errors become ordinary answers here, so an injected fault can delay or cut
// them like a success. Other exceptions, such as std::bad_alloc, pass on to the exception handler
// set in attach.
WebService::Answer answerOf(const std::function<WebService::Answer(const httplib::Params &)> &handler,
                            const httplib::Params &fields)
{
    try {
        return handler(fields);
    } catch (const Refusal &refusal) {
        return text(refusal.status, refusal.text);
    } catch (const std::runtime_error &error) {
        // The detail (SQLite's message, say) is for whoever runs the service, not for its clients.
        std::cerr << "hp_service: " << error.what() << std::endl;
        return text(500, INTERNAL_ERROR);
    }
}

// Ends the TCP connection under the TLS session, so the client sees a transport failure rather
// than a polite close.
void dropConnection(int socket)
{
    ::shutdown(socket, SHUT_RDWR);
}

// The descriptor comes from the TLS session, so the request must have arrived over TLS.
int socketOf(const httplib::Request &request)
{
    return SSL_get_fd(request.ssl);
}

bool writeAll(SSL *ssl, const char *data, std::size_t size)
{
    while (size > 0) {
        // SSL_write takes its length as an int, so one call offers at most 1 << 20 = 1048576
        // bytes, and the loop carries on from wherever a write stopped. A result of 0 or less ends
        // the attempt without a retry.
        const int wrote = SSL_write(ssl, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
        if (wrote <= 0)
            return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Writes the answer to the connection itself, as HTTP/1.0 does, without a length and without
// chunks, and ends the connection cleanly after `bytes` body bytes: the client cannot tell whether
// that was all. cpp-httplib always announces a length or chunks, so it is left out of this one.
void sendWithoutLength(const WebService::Answer &answer, std::size_t bytes, const httplib::Request &request)
{
    // The request's TLS session is the connection's own, and nothing else writes to it meanwhile.
    SSL *ssl = const_cast<SSL *>(request.ssl);
    std::ifstream stream(answer.file, std::ios::binary);
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n\r\n";
    // If the file does not open, not even the header is written, and the client sees the
    // connection end without an answer.
    bool written = stream && writeAll(ssl, head.data(), head.size());
    std::vector<char> chunk(CHUNK_SIZE);
    for (std::size_t sent = 0; written && sent < bytes;) {
        // Asks for no more than what is left: of 100000 bytes the first read takes 65536 and the
        // second 34464. If the file ends early, count drops to 0 and the loop stops.
        stream.read(chunk.data(), static_cast<std::streamsize>(std::min(CHUNK_SIZE, bytes - sent)));
        const auto count = static_cast<std::size_t>(stream.gcount());
        written = count > 0 && writeAll(ssl, chunk.data(), count);
        sent += count;
    }
    // Sends the TLS close_notify alert before the socket goes down; without it the client would
    // see a broken session instead of an ordinary end.
    SSL_shutdown(ssl);
    // cpp-httplib writes its own response once the handler returns; with the socket shut, that can
    // no longer reach the client.
    dropConnection(socketOf(request));
}

std::string randomToken()
{
    // Sixteen bytes become 32 characters, the high half of each byte first: 0xa7 gives "a7". The
    // digits have to stay lower case, because the file origin's route matches only 0-9 and a-f.
    unsigned char bytes[16];
    // The token is made outside answerOf, so this error ends up in the server's exception handler,
    // which answers 500.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for a file address");
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

// Streams the answer in chunks with its full length announced (or, when told, with none: chunked
// transfer); with a cut, the connection is dropped once that many body bytes have gone out.
void send(const WebService::Answer &answer, httplib::Response &response,
          std::optional<std::size_t> cut = std::nullopt, int socket = -1, bool announceLength = true)
{
    response.status = answer.status;
    // The usual case: a body already in memory goes out whole, and cpp-httplib announces its
    // length.
    if (answer.file.empty() && !cut && announceLength) {
        response.set_content(answer.body, answer.contentType);
        return;
    }
    // Reads by offset from either a body or a file, so the providers below need not know which it
    // is. cpp-httplib calls them after send has returned, hence the shared pointers that keep the
    // source alive. std::function also needs captures it can copy, which a bare ifstream is not.
    std::function<bool(std::size_t, char *, std::size_t)> read;
    std::size_t size = 0;
    if (answer.file.empty()) {
        auto body = std::make_shared<std::string>(answer.body);
        size = body->size();
        read = [body](std::size_t offset, char *out, std::size_t count) {
            std::copy_n(body->data() + offset, count, out);
            return true;
        };
    } else {
        auto stream = std::make_shared<std::ifstream>(answer.file, std::ios::binary);
        // No header has gone out yet, so the failure can still change the status.
        if (!*stream) {
            response.status = 500;
            response.set_content("cannot open the video file", "text/plain");
            return;
        }
        // This is the size the handler measured when it found the file. Should the file have
        // shrunk since, a read comes up short, the provider returns false and the transfer breaks
        // off.
        size = static_cast<std::size_t>(answer.fileSize);
        read = [stream](std::size_t offset, char *out, std::size_t count) {
            stream->seekg(static_cast<std::streamoff>(offset));
            stream->read(out, static_cast<std::streamsize>(count));
            return stream->gcount() == static_cast<std::streamsize>(count);
        };
    }
    // This branch does not look at the cut; no caller asks for a cut and chunked transfer
    // together.
    if (!announceLength) {
        response.set_chunked_content_provider(
            answer.contentType, [read, size](std::size_t offset, httplib::DataSink &sink) {
                // Chunked transfer has no length to reach, so done must be called to write the
                // closing chunk. An empty body gets here on the first call.
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                std::vector<char> chunk(std::min(CHUNK_SIZE, size - offset));
                return read(offset, chunk.data(), chunk.size()) && sink.write(chunk.data(), chunk.size());
            });
        return;
    }
    // The announced length stays the full size even with a cut: for 5000 bytes cut at 1000 the
    // client is told 5000 and loses the connection after 1000. A cut at or beyond the size changes
    // nothing.
    const std::size_t limit = cut ? std::min(*cut, size) : size;
    response.set_content_provider(
        size, answer.contentType,
        [read, limit, size, socket](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            if (offset >= limit && limit < size) {
                dropConnection(socket);
                return false;
            }
            // No piece reaches past limit, so after the last permitted byte the next call starts
            // at limit itself and drops the connection above. With a cut of 0 that is the first
            // call.
            std::vector<char> chunk(std::min({length, CHUNK_SIZE, limit - offset}));
            return read(offset, chunk.data(), chunk.size()) && sink.write(chunk.data(), chunk.size());
        });
}

} // namespace

// The first password hash is read from the store once, here, so the store has to be open and
// seeded before the service is built. ServiceStore cannot be copied: the member refers to the
// caller's object, which must outlive the service.
WebService::WebService(ServiceStore &store, const VideoCatalogue &catalogue, Settings settings)
    : m_store(store), m_catalogue(catalogue), m_settings(std::move(settings)),
      m_logins(PasswordHasher::standIn(store.firstPasswordHash()).value_or(std::string()),
               QThread::idealThreadCount())
{}

void WebService::attach(httplib::Server &server)
{
    using namespace ServicePaths;
    const std::tuple<const char *, const char *, Answer (WebService::*)(const httplib::Params &)> routes[] = {
        {WEB_SERVICE, GET_USER_ACCOUNTS, &WebService::getUserAccounts},
        {WEB_SERVICE, CREATE_USER_DEVICE, &WebService::createUserDevice},
        {WEB_SERVICE, PUSH_VIDEO_ATTEMPT_DATA, &WebService::pushVideoAttemptData},
        {WEB_SERVICE, PULL_VIDEO_ATTEMPT_DATA, &WebService::pullVideoAttemptData},
        {VIDEO_SERVICE, GET_VIDEO_FILE, &WebService::getVideoFile},
    };
    for (const auto &[service, handlerName, method] : routes) {
        // The path is made of both parts, but the request log and the fault rules go by the
        // handler name alone.
        const std::string path = std::string(service) + handlerName;
        // The route's lambdas capture this, so the service must live as long as the server can
        // still call them.
        const Handler handler = [this, method](const httplib::Params &fields) {
            return (this->*method)(fields);
        };
        // Taking a ContentReader leaves the body unread until readForm fetches it under the given
        // limit; with the plain overload cpp-httplib would collect the body first.
        server.Post(path, [this, handlerName = std::string(handlerName),
                           handler](const httplib::Request &request, httplib::Response &response,
                                    const httplib::ContentReader &reader) {
            const RequestBody::Form form =
                RequestBody::readForm(request, reader, ServerLimits::MAX_BODY_BYTES);
            // A request refused here never reaches serve, so it is not logged and takes no fault
            // rule.
            if (!form.fields) {
                // What is left of the body is not read, so the connection cannot carry another request.
                response.set_header("Connection", "close");
                send(text(form.status, form.status == 413 ? "the request body is too large"
                                                          : "the request body is not a form"),
                     response);
                return;
            }
            serve(handlerName, handler, request, *form.fields, response);
        });
    }
    // Catches what answerOf lets through and what is thrown outside it, for example by
    // randomToken. Rethrowing is the way to get at the exception behind the pointer.
    server.set_exception_handler(
        [](const httplib::Request &, httplib::Response &response, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &exception) {
                std::cerr << "hp_service: " << exception.what() << std::endl;
            } catch (...) {
                std::cerr << "hp_service: an unknown exception" << std::endl;
            }
            send(text(500, INTERNAL_ERROR), response);
        });
    // Without the setting the control paths are not registered, so they are answered like any
    // unknown path.
    if (m_settings.testFaults)
        attachTestControl(server);
}

void WebService::serve(const std::string &handlerName, const Handler &handler,
                       const httplib::Request &request, const httplib::Params &fields,
                       httplib::Response &response)
{
    if (!m_settings.testFaults) {
        send(answerOf(handler, fields), response);
        return;
    }
    // Recorded before the handler runs, so a request that is still being delayed already shows in
    // the log. The entry number lets the password verdict be added afterwards.
    const std::uint64_t entry = m_requests.record(handlerName, fields);
    // Server threads handle one request after another, so a verdict left by an earlier request
    // must not count for this one.
    t_passwordVerified.reset();
    play(m_faults.take(handlerName), handler, request, fields, response);
    // No verdict is left when the fault kept the handler from running or the handler refused the
    // form before the login. The password is then checked for the log alone.
    m_requests.passwordChecked(entry, t_passwordVerified ? *t_passwordVerified : passwordMatches(fields));
}

bool WebService::passwordMatches(const httplib::Params &fields)
{
    std::string username;
    std::string password;
    for (const auto &[name, value] : fields) {
        // The video file request spells its field names with a capital, the other requests in
        // lower case. Of a repeated name the last value counts here, and a missing one is checked
        // as an empty string.
        if (name == "username" || name == "Username")
            username = value;
        else if (RequestLog::isPassword(name))
            password = value;
    }
    // The answer is already settled at this point, so a store failure must not turn it into an
    // error: it goes to stderr and the log entry says false.
    try {
        return m_logins.matches(m_store.accountsOf(username), password);
    } catch (const std::runtime_error &error) {
        std::cerr << "hp_service: " << error.what() << std::endl;
        return false;
    }
}

void WebService::play(const std::optional<FaultPlan::Rule> &fault, const Handler &handler,
                      const httplib::Request &request, const httplib::Params &fields,
                      httplib::Response &response)
{
    if (!fault) {
        const Answer answer = answerOf(handler, fields);
        // The standing video switches apply only to a request without a fault rule; a rule
        // replaces them, since the cases below call send directly or set the response themselves.
        if (m_settings.testFaults && !answer.file.empty())
            sendVideoFile(answer, request, response);
        else
            send(answer, response);
        return;
    }
    // The cases differ in whether the handler runs. Status, CloseBefore, NotJson, Body and
    // Redirect answer without it, so a push under them stores nothing; the other actions carry the
    // request out first or after their delay.
    switch (fault->action) {
    case FaultPlan::Action::Status:
        send(text(fault->status, "fault injected for tests"), response);
        return;
    case FaultPlan::Action::CloseBefore:
        // The text is there just to give the response a length to announce; the cut of 0 drops the
        // connection before its first body byte.
        send(text(200, "OK"), response, 0, socketOf(request));
        return;
    case FaultPlan::Action::CloseAfterHandler:
        // A push is stored by now, but the client gets no body byte to confirm it, which is the
        // situation in which it may push the same attempts again.
        send(answerOf(handler, fields), response, 0, socketOf(request));
        return;
    case FaultPlan::Action::CloseAfterBytes:
        // A byte count at or beyond the size of the answer lets it through whole. Refusals are cut
        // in the same way.
        send(answerOf(handler, fields), response, fault->bytes, socketOf(request));
        return;
    case FaultPlan::Action::Delay:
        // The sleep comes before the handler, so the store changes only after the delay; the
        // server thread is occupied all the while.
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        send(answerOf(handler, fields), response);
        return;
    case FaultPlan::Action::NoLength:
        send(answerOf(handler, fields), response, std::nullopt, -1, false);
        return;
    case FaultPlan::Action::NotJson:
        // The status is 200 on purpose: a client that goes by the status alone would take this
        // page for data.
        send(Answer{200, "text/html", "<html><body>Service temporarily unavailable</body></html>", {}, 0},
             response);
        return;
    case FaultPlan::Action::Body:
        send(Answer{fault->status, "application/json", fault->body, {}, 0}, response);
        return;
    case FaultPlan::Action::Trickle: {
        Answer answer = answerOf(handler, fields);
        // A video file trickles too: it is small in the tests that slow it.
        if (!answer.file.empty()) {
            std::ifstream stream(answer.file, std::ios::binary);
            answer.body.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        }
        auto body = std::make_shared<std::string>(answer.body);
        // At least one byte per call, since a piece of 0 would write nothing and the transfer
        // would never advance.
        const std::size_t piece = std::max<std::size_t>(1, fault->bytes);
        const auto pause = std::chrono::milliseconds(fault->delayMs);
        response.status = answer.status;
        response.set_content_provider(
            body->size(), answer.contentType,
            [body, piece, pause](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                // There is a pause before each piece: with pieces of 4, a body of 10 bytes goes
                // out as 4, 4 and 2 after three pauses.
                std::this_thread::sleep_for(pause);
                return sink.write(body->data() + offset, std::min({piece, length, body->size() - offset}));
            });
        return;
    }
    case FaultPlan::Action::Redirect:
        // For this action the rule's body holds the target address, not a response body.
        response.set_header("Location", fault->body);
        send(text(fault->status, "moved"), response);
        return;
    }
}

void WebService::sendVideoFile(const Answer &answer, const httplib::Request &request,
                               httplib::Response &response)
{
    // A copy taken once, so that this request follows one set of switches even if a test changes
    // them meanwhile.
    const FaultPlan::Switches switches = m_faults.switches();
    // A redirect needs a file origin to lead to; without a port the video is sent from here.
    if (switches.redirectVideos && m_fileOriginPort > 0) {
        const std::string token = randomToken();
        {
            // The entry has to be in the map before the address goes out, because the client may
            // ask the file origin at once, on another thread.
            std::lock_guard lock(m_redirectedMutex);
            m_redirected[token] = answer;
        }
        response.status = 302;
        response.set_header("Location",
                            "https://127.0.0.1:" + std::to_string(m_fileOriginPort) + "/files/" + token);
        response.set_content("moved", "text/plain");
        return;
    }
    switch (switches.videoEnd) {
    case FaultPlan::Switches::VideoEnd::Announced:
        send(answer, response);
        return;
    case FaultPlan::Switches::VideoEnd::CloseAtEnd:
        sendWithoutLength(answer, static_cast<std::size_t>(answer.fileSize), request);
        return;
    case FaultPlan::Switches::VideoEnd::CutShort:
        // Half the size, rounded down: of 1001 bytes 500 go out. As no length is announced,
        // nothing in the HTTP answer shows that the rest is missing.
        sendWithoutLength(answer, static_cast<std::size_t>(answer.fileSize / 2), request);
        return;
    }
}

void WebService::attachFileOrigin(httplib::Server &files, int port)
{
    // This must be the port that files really listens on, because sendVideoFile writes it into the
    // redirect address. Storing it is also what makes redirects possible, so call this before
    // requests come in.
    m_fileOriginPort = port;
    files.Get(R"(/files/([0-9a-f]+))", [this](const httplib::Request &request, httplib::Response &response) {
        // The answer is copied out under the lock, so the lock is not held while the response is
        // prepared.
        std::optional<Answer> answer;
        {
            std::lock_guard lock(m_redirectedMutex);
            // The lookup leaves the entry in place, so the same address can be fetched more than
            // once.
            if (const auto found = m_redirected.find(request.matches[1]); found != m_redirected.end())
                answer = found->second;
        }
        if (!answer) {
            send(text(404, "no such file"), response);
            return;
        }
        // What reaches this origin is a GET without the form, so no password comes here.
        m_requests.record("files", request.params);
        // Sent with its length announced: neither the fault rules nor the video end switch apply
        // at this origin.
        send(*answer, response);
    });
}

void WebService::attachTestControl(httplib::Server &server)
{
    using namespace ServicePaths;
    const std::string faultsPath = std::string(TEST_CONTROL) + TEST_FAULTS;
    const std::string requestsPath = std::string(TEST_CONTROL) + TEST_REQUESTS;
    const std::string attemptsPath = std::string(TEST_CONTROL) + TEST_ATTEMPTS;
    const std::string switchesPath = std::string(TEST_CONTROL) + TEST_SWITCHES;
    const std::string loginsPath = std::string(TEST_CONTROL) + TEST_LOGINS;
    // Only a client on this machine may steer the faults, even though the server binds loopback only.
    const auto local = [](const httplib::Request &request, httplib::Response &response) {
        // On false the 403 is already in the response, so a route only has to return. The
        // comparison is with the IPv4 address alone; a client from ::1 is refused too.
        if (request.remote_addr == "127.0.0.1")
            return true;
        response.status = 403;
        response.set_content("test control is local only", "text/plain");
        return false;
    };
    server.Post(faultsPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (!local(request, response))
            return;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
        // This message stands for a body that is no object; otherwise the parser is given the
        // variable to put its own message in. The switches route works the same way.
        std::string error = "the body is not a JSON object";
        const std::optional<FaultPlan::Rule> rule =
            document.isObject() ? FaultPlan::parse(document.object(), error) : std::nullopt;
        if (!rule) {
            send(text(400, error), response);
            return;
        }
        m_faults.add(*rule);
        send(text(200, "OK"), response);
    });
    server.Post(switchesPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (!local(request, response))
            return;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
        std::string error = "the body is not a JSON object";
        const std::optional<FaultPlan::Switches> switches =
            document.isObject() ? FaultPlan::parseSwitches(document.object(), error) : std::nullopt;
        if (!switches) {
            send(text(400, error), response);
            return;
        }
        m_faults.setSwitches(*switches);
        send(text(200, "OK"), response);
    });
    server.Delete(faultsPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (local(request, response)) {
            m_faults.clear();
            send(text(200, "OK"), response);
        }
    });
    server.Get(requestsPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (local(request, response))
            send(json(m_requests.entries()), response);
    });
    server.Delete(requestsPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (local(request, response)) {
            m_requests.clear();
            send(text(200, "OK"), response);
        }
    });
    server.Get(loginsPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (!local(request, response))
            return;
        const LoginGuard::Counts counts = m_logins.counts();
        send(Answer{200,
                    "application/json",
                    QJsonDocument(QJsonObject{{u"hashLimit"_s, counts.hashLimit},
                                              {u"peakHashes"_s, counts.peakHashes},
                                              {u"hashes"_s, static_cast<qint64>(counts.hashes)}})
                        .toJson(QJsonDocument::Compact)
                        .toStdString(),
                    {},
                    0},
             response);
    });
    server.Delete(loginsPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (local(request, response)) {
            m_logins.reset();
            send(text(200, "OK"), response);
        }
    });
    server.Get(attemptsPath, [this, local](const httplib::Request &request, httplib::Response &response) {
        if (!local(request, response))
            return;
        QJsonArray attempts;
        for (const ServiceStore::Attempt &attempt : m_store.allAttempts()) {
            // The three members added here let a test see who pushed an attempt, and recognise a
            // repeated push by its device and local id.
            QJsonObject object = attemptJson(attempt);
            object.insert(u"accountId"_s, static_cast<qint64>(attempt.accountId));
            object.insert(u"deviceId"_s, static_cast<qint64>(attempt.deviceId));
            object.insert(u"localId"_s, static_cast<qint64>(attempt.localId));
            attempts.append(object);
        }
        send(json(attempts), response);
    });
}

WebService::Answer WebService::getUserAccounts(const httplib::Params &fields)
{
    const std::string username = field(fields, "username");
    const std::string password = field(fields, "password");
    // This field and the next are checked but not used further; a request that lacks them or holds
    // malformed ones is still refused with 400.
    checkedField(fields, "userDeviceId", Range::IdOrNone);
    integerField(fields, "t");
    // Read once before the loop, so that the names in one answer are either all null or all real.
    const bool nullNames = m_settings.testFaults && m_faults.switches().nullNames;
    QJsonArray accounts;
    // A wrong password is no refusal here: the loop finds no account and the client gets an empty
    // array with status 200, where the other handlers answer 401.
    for (const ServiceStore::Account &account : verifiedAccounts(m_store, m_logins, username, password)) {
        const auto name = [nullNames](const std::string &text) {
            return nullNames ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(text));
        };
        accounts.append(
            QJsonObject{{u"id"_s, static_cast<qint64>(account.id)},
                        {u"firstName"_s, name(account.firstName)},
                        {u"lastName"_s, name(account.lastName)},
                        {u"testGroupDescription"_s, QString::fromStdString(account.testGroupDescription)}});
    }
    return json(accounts);
}

WebService::Answer WebService::createUserDevice(const httplib::Params &fields)
{
    const std::string username = field(fields, "username");
    const std::string password = field(fields, "password");
    checkedField(fields, "userDeviceId", Range::IdOrNone);
    integerField(fields, "t");
    const std::int64_t accountId = checkedField(fields, "userId");
    const std::vector<ServiceStore::Account> verified =
        verifiedAccounts(m_store, m_logins, username, password);
    if (verified.empty())
        throw Refusal{401, "incorrect username or password"};
    // The userId is the client's claim. Without this check a user could register a device to
    // somebody else's account and then pull its attempts.
    if (!holds(verified, accountId))
        throw Refusal{403, "the account does not belong to this user"};
    // The body is the bare decimal id, such as 12, and not JSON.
    return text(200, std::to_string(m_store.createDevice(accountId)));
}

WebService::Answer WebService::pushVideoAttemptData(const httplib::Params &fields)
{
    const std::string attemptsJson = field(fields, "attemptsJson");
    // Authorising comes before the JSON is parsed, so a caller without valid credentials costs no
    // parsing and learns nothing about which videos exist.
    const std::int64_t accountId = authorisedDeviceAccount(m_store, m_logins, fields);
    const std::vector<ServiceStore::Attempt> attempts = readPushedAttempts(attemptsJson, m_catalogue);
    // Attempts already stored for this device and local id are left as they are, so a client that
    // missed the OK can push the same list again. The repeatPushes switch takes that protection
    // away for tests.
    m_store.storeAttempts(accountId, checkedField(fields, "userDeviceId"), attempts,
                          m_settings.testFaults && m_faults.switches().repeatPushes);
    return text(200, "OK");
}

WebService::Answer WebService::pullVideoAttemptData(const httplib::Params &fields)
{
    const std::int64_t lastSeenId = checkedField(fields, "lastSeenId");
    const std::int64_t categoryId = checkedField(fields, "videoCategoryId");
    const std::int64_t accountId = authorisedDeviceAccount(m_store, m_logins, fields);
    // Refused instead of answered with an empty array, which the client could not tell from having
    // nothing new.
    if (!m_catalogue.hasCategory(static_cast<int>(categoryId)))
        throw Refusal{400, "unknown videoCategoryId " + std::to_string(categoryId)};
    const FaultPlan::Switches switches = m_settings.testFaults ? m_faults.switches() : FaultPlan::Switches();
    // No device has this id, so an echo leaves out none.
    const std::int64_t exceptDevice = switches.echoOwnPushes ? std::numeric_limits<std::int64_t>::min()
                                                             : checkedField(fields, "userDeviceId");
    // With a lastSeenId of 40 only attempts from 41 on come back. The store knows no categories,
    // so those are filtered below.
    std::vector<ServiceStore::Attempt> found = m_store.attemptsOf(accountId, lastSeenId, exceptDevice);
    // The store returns ascending ids; a client that takes the last element's id for the highest
    // goes wrong with this order.
    if (switches.descendingPulls)
        std::reverse(found.begin(), found.end());
    QJsonArray attempts;
    for (const ServiceStore::Attempt &attempt : found) {
        const VideoCatalogue::Video *video = m_catalogue.video(static_cast<int>(attempt.testModeVideoId));
        // An attempt whose video is not in the catalogue has no category to compare and is left
        // out, even when the switch ignores categories.
        if (video && (switches.ignoreCategory || video->categoryId == categoryId))
            attempts.append(attemptJson(attempt));
    }
    // Of no attempt: its id is 0 and its taps are null.
    if (switches.malformedPullEntry)
        attempts.insert(attempts.size() / 2, QJsonObject{{u"id"_s, 0},
                                                         {u"testModeVideoId"_s, 1},
                                                         {u"score"_s, 1},
                                                         {u"clicks"_s, QJsonValue(QJsonValue::Null)},
                                                         {u"hasCheated"_s, false},
                                                         {u"attemptDate"_s, 1}});
    return json(attempts);
}

WebService::Answer WebService::getVideoFile(const httplib::Params &fields)
{
    const std::string username = field(fields, "Username");
    const std::string password = field(fields, "Password");
    const std::int64_t videoId = checkedField(fields, "VideoId");
    if (!mayFetchVideoFiles(m_store, m_logins, username, password))
        throw Refusal{401, "incorrect username or password"};
    const VideoCatalogue::Video *video = m_catalogue.video(static_cast<int>(videoId));
    // Asked after the login, so video ids cannot be probed without a password.
    if (!video || video->url.empty())
        throw Refusal{404, "unknown video " + std::to_string(videoId)};
    // The metadata's address is tried first and the app folder's path second; the 404 below comes
    // only when neither leads to a regular file.
    for (const std::string &relative : {video->url, video->carriedPath}) {
        std::error_code error;
        // Resolves dots and symbolic links, and accepts a path whose last parts do not exist, so a
        // missing file shows up at file_size and not here.
        const std::filesystem::path file =
            std::filesystem::weakly_canonical(m_settings.videosFolder / relative, error);
        // A comparison of path text only, so videosFolder must itself be absolute and canonical. A
        // file at a/b.mp4 inside the folder gives a/b.mp4; one beside the folder gives a path
        // starting with "..", and without a common root the result is empty. Either ends the
        // request at once, without a try at the second path.
        const std::filesystem::path inside = file.lexically_relative(m_settings.videosFolder);
        if (error || inside.empty() || *inside.begin() == "..")
            throw Refusal{403, "the video file lies outside the video folder"};
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // error still holds the outcome of file_size. A missing file or a directory fails this
        // test and leads on to the next path.
        if (!error && std::filesystem::is_regular_file(file))
            return Answer{200, "application/octet-stream", {}, file, size};
    }
    throw Refusal{404, "video file missing"};
}
