/*
 * Builds the form fields of the web service's requests and turns the bodies of its answers into
 * typed values; it sends nothing and keeps no state between calls. JSON bodies go through
 * jsonValueOf, and their members through wholeNumberOf and textOf, so a number of the wrong type
 * comes out as absent and not as zero. For a push, pushBatches cuts up the attempts and
 * attemptsJson can then write each batch; both use pushedAttempt, so the size measured is that of
 * the text written.
 */
#include "WebServiceProtocol.h"

#include "webservice/ServicePaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// These strings are built during static initialization, so a static object in another source file
// must not read them from its own constructor: the order between source files is not fixed.
const QString WebServiceProtocol::GET_USER_ACCOUNTS = QLatin1StringView(ServicePaths::GET_USER_ACCOUNTS);
const QString WebServiceProtocol::CREATE_USER_DEVICE = QLatin1StringView(ServicePaths::CREATE_USER_DEVICE);
const QString WebServiceProtocol::PUSH_VIDEO_ATTEMPT_DATA =
    QLatin1StringView(ServicePaths::PUSH_VIDEO_ATTEMPT_DATA);
const QString WebServiceProtocol::PULL_VIDEO_ATTEMPT_DATA =
    QLatin1StringView(ServicePaths::PULL_VIDEO_ATTEMPT_DATA);
const QString WebServiceProtocol::GET_VIDEO_FILE = QLatin1StringView(ServicePaths::GET_VIDEO_FILE);

namespace {
// A JSON number that is a whole number within the range of Integer. The range's bounds are powers of
// two, so both convert to double exactly.
template<typename Integer> std::optional<Integer> wholeNumberOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    const double lowest = double(std::numeric_limits<Integer>::min());
    // The upper bound is exclusive and written as -lowest because the largest qint64 has no exact
    // double: it would round up to 2^63 and let that value reach a cast that cannot hold it. For
    // int, 2147483647 passes and 2147483648 does not; 3.0 passes and 3.5 does not.
    if (std::trunc(number) != number || number < lowest || number >= -lowest)
        return std::nullopt;
    return Integer(number);
}

std::optional<int> intOf(const QJsonValue &value)
{
    return wholeNumberOf<int>(value);
}

// The body as one JSON value; none when it is not JSON. Qt's reader takes only an array or an
// object at the top, so the body is read as the one element of an array.
std::optional<QJsonValue> jsonValueOf(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    // The count matters as much as the parse: an empty body becomes [] and the body 1,2 becomes
    // [1,2], both valid JSON, yet neither holds exactly one value.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// An empty array comes back as a value, so callers can tell "no entries" from a body of the wrong
// shape.
std::optional<QJsonArray> arrayOf(const QByteArray &body)
{
    const std::optional<QJsonValue> value = jsonValueOf(body);
    if (!value || !value->isArray())
        return std::nullopt;
    return value->toArray();
}

QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}
} // namespace

QUrl WebServiceProtocol::address(const QString &base, const QString &handler)
{
    // The two parts are joined as they stand, so base must already end with whatever separator the
    // handler needs.
    return QUrl(base + handler);
}

WebFormFields WebServiceProtocol::fields(const Parameters &parameters)
{
    return {{u"username"_s, parameters.username},
            {u"password"_s, parameters.password},
            {u"userDeviceId"_s, QString::number(parameters.userDeviceId)},
            {u"t"_s, QString::number(parameters.t)}};
}

WebServiceProtocol::AccountsAnswer WebServiceProtocol::readAccounts(const QByteArray &body)
{
    const std::optional<QJsonValue> value = jsonValueOf(body);
    AccountsAnswer answer;
    answer.isJson = value.has_value();
    if (!value || !value->isArray())
        return answer;
    for (const QJsonValue &entry : value->toArray()) {
        const QJsonObject object = entry.toObject();
        // An entry that is not an object converts to an empty one, which has no id and is passed
        // over below.
        const std::optional<int> id = intOf(object.value(u"id"));
        // An id of 0 or less would stand for the device's local user.
        if (!id || *id <= 0)
            continue;
        answer.accounts.append({*id, textOf(object.value(u"firstName")), textOf(object.value(u"lastName")),
                                textOf(object.value(u"testGroupDescription"))});
    }
    return answer;
}

std::optional<int> WebServiceProtocol::readDeviceId(const QByteArray &body)
{
    qsizetype i = 0;
    // The cast is needed because std::isspace is undefined for negative values, which bytes above
    // 127 give where char is signed.
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body.at(i))))
        ++i;
    bool negative = false;
    if (i < body.size() && (body.at(i) == '+' || body.at(i) == '-'))
        negative = body.at(i++) == '-';
    qint64 value = 0;
    qsizetype digits = 0;
    for (; i < body.size() && body.at(i) >= '0' && body.at(i) <= '9'; ++i, ++digits) {
        value = value * 10 + (body.at(i) - '0');
        // Testing after each digit keeps value within int before the next multiplication, so
        // qint64 cannot overflow however long the run of digits is.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    // Whatever follows the digits is ignored: "  +42abc" gives 42, while "-5", "0" and "abc" give
    // none.
    if (digits == 0 || negative || value <= 0)
        return std::nullopt;
    return int(value);
}

WebFormFields WebServiceProtocol::videoFileFields(const QString &username, const QString &password,
                                                  int videoId, int volumeNumber)
{
    // These names are capitalised, unlike those in fields(), so the two lists cannot share their
    // entries.
    WebFormFields fields{
        {u"Username"_s, username}, {u"Password"_s, password}, {u"VideoId"_s, QString::number(videoId)}};
    if (volumeNumber == 1 || videoId == DVSA_INTRODUCTION_VIDEO_ID) {
        fields.append({u"BaseClientProfileAlias"_s, u"DESKTOP_FLV"_s});
        fields.append({u"ClientProfileAlias"_s, u"DESKTOP_FLV_MEDIUM"_s});
    }
    return fields;
}

namespace {
QJsonObject pushedAttempt(const VideoAttempt &attempt)
{
    return QJsonObject{{u"id"_s, attempt.id},
                       {u"testModeVideoId"_s, attempt.testModeVideoId},
                       {u"score"_s, attempt.score},
                       {u"clicks"_s, attempt.clicks},
                       {u"hasCheated"_s, attempt.hasCheated},
                       {u"attemptDate"_s, attempt.attemptDate}};
}
} // namespace

QByteArray WebServiceProtocol::attemptsJson(const QList<VideoAttempt> &attempts)
{
    QJsonArray array;
    for (const VideoAttempt &attempt : attempts)
        array.append(pushedAttempt(attempt));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<QList<VideoAttempt>> WebServiceProtocol::pushBatches(const QList<VideoAttempt> &attempts,
                                                           qsizetype otherFormBytes)
{
    // The field's name, "=", the "&" before the other fields, and the array's brackets, encoded.
    const qsizetype empty = otherFormBytes + qsizetype(sizeof("attemptsJson=&") - 1) + 6;
    // A comma between attempts is sent as %2C. With otherFormBytes at 100, empty is 100 + 14 + 6 =
    // 120, and attempts that encode to 300 bytes each bring the body to 420, then 723.
    constexpr qsizetype ENCODED_COMMA = 3;
    QList<QList<VideoAttempt>> batches;
    QList<VideoAttempt> batch;
    qsizetype bytes = empty;
    for (const VideoAttempt &attempt : attempts) {
        // Compact JSON writes an object the same way alone as inside an array, so the encoded
        // sizes of single attempts add up to that of the whole.
        const qsizetype size =
            QUrl::toPercentEncoding(
                QString::fromUtf8(QJsonDocument(pushedAttempt(attempt)).toJson(QJsonDocument::Compact)))
                .size();
        const qsizetype grown = bytes + size + (batch.isEmpty() ? 0 : ENCODED_COMMA);
        // An empty batch is never closed, which keeps empty pushes out of the result and lets an
        // oversized attempt in; the next attempt then finds the bound exceeded and closes that
        // batch with its single entry. The count bound closes a batch when the 201st attempt
        // comes.
        if (!batch.isEmpty() && (batch.size() >= MAX_PUSH_ATTEMPTS || grown > MAX_PUSH_FORM_BYTES)) {
            batches.append(std::move(batch));
            batch = {};
            bytes = empty;
        }
        // Worked out again instead of using grown, because the batch may just have been emptied
        // and its first attempt has no comma.
        bytes += size + (batch.isEmpty() ? 0 : ENCODED_COMMA);
        batch.append(attempt);
    }
    if (!batch.isEmpty())
        batches.append(std::move(batch));
    return batches;
}

std::optional<WebServiceProtocol::PulledAttempts>
WebServiceProtocol::readVideoAttempts(const QByteArray &body)
{
    const std::optional<QJsonArray> array = arrayOf(body);
    if (!array)
        return std::nullopt;
    PulledAttempts pulled;
    pulled.attempts.reserve(array->size());
    for (const QJsonValue &entry : *array) {
        const QJsonObject object = entry.toObject();
        const std::optional<int> id = intOf(object.value(u"id"));
        // Taken before the entry is checked, so that an unusable one still counts. With id 5
        // complete and id 9 lacking its clicks, the result is one attempt, skipped 1 and highestId
        // 9.
        if (id && *id > pulled.highestId)
            pulled.highestId = *id;
        const std::optional<int> videoId = intOf(object.value(u"testModeVideoId"));
        const std::optional<int> score = intOf(object.value(u"score"));
        const std::optional<qint64> date = wholeNumberOf<qint64>(object.value(u"attemptDate"));
        const QJsonValue clicks = object.value(u"clicks");
        const QJsonValue cheated = object.value(u"hasCheated");
        // The remote id must not read as an attempt made here (-1).
        if (!id || *id <= 0 || !videoId || !score || !date || !clicks.isString() || !cheated.isBool()) {
            ++pulled.skipped;
            continue;
        }
        pulled.attempts.append({*id, *videoId, *score, clicks.toString(), cheated.toBool(), *date});
    }
    return pulled;
}
