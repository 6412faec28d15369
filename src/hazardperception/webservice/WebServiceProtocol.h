#pragma once

#include "classes/objects/AccountRecord.h"
#include "classes/objects/VideoAttempt.h"
#include "webservice/WebClient.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The web service's requests and answers: the handler names, the fields each request carries and
// the readers of the answers. The readers are as lenient as the protocol allows: an entry that
// cannot be used is left out and the rest is read, but a body of the wrong shape reads as nothing.
class WebServiceProtocol
{
public:
    WebServiceProtocol() = delete;

    static const QString GET_USER_ACCOUNTS;
    static const QString CREATE_USER_DEVICE;
    static const QString PUSH_VIDEO_ATTEMPT_DATA;
    static const QString PULL_VIDEO_ATTEMPT_DATA;
    static const QString GET_VIDEO_FILE;
    static constexpr int DVSA_INTRODUCTION_VIDEO_ID = 474;

    // The four fields that listing accounts and creating a device record share.
    struct Parameters
    {
        QString username;
        QString password;
        int userDeviceId = -1;
        // Milliseconds since the Unix epoch, taken afresh for every request.
        qint64 t = 0;
    };

    static QUrl address(const QString &base, const QString &handler);
    static WebFormFields fields(const Parameters &parameters);

    struct AccountsAnswer
    {
        // The body is one JSON value. A value that is not an array lists no account.
        bool isJson = false;
        QList<AccountRecord> accounts;
    };
    // The accounts of a list-accounts answer. Only a positive integer id makes an account: names
    // and type that are missing, null or not text read as empty.
    static AccountsAnswer readAccounts(const QByteArray &body);
    // The device id of a create-device-record answer: leading white space, an optional sign and
    // the leading digits. None without digits, or for an id of 0 or less.
    static std::optional<int> readDeviceId(const QByteArray &body);
    // The video file request: the profile fields go for volume 1, and for the introduction in any.
    static WebFormFields videoFileFields(const QString &username, const QString &password, int videoId,
                                         int volumeNumber);
    static QByteArray attemptsJson(const QList<VideoAttempt> &attempts);
    // A push carries at most this many attempts and this many bytes of form body.
    static constexpr int MAX_PUSH_ATTEMPTS = 200;
    static constexpr qsizetype MAX_PUSH_FORM_BYTES = 1024 * 1024;
    // The attempts in order, cut into pushes within both bounds, where the push's other fields
    // take otherFormBytes of its body. An attempt too large for any push goes alone.
    static QList<QList<VideoAttempt>> pushBatches(const QList<VideoAttempt> &attempts,
                                                  qsizetype otherFormBytes);
    struct PulledAttempts
    {
        QList<VideoAttempt> attempts;
        // Entries left out: a member missing or of the wrong type, or an id of 0 or less.
        int skipped = 0;
        // The highest positive id among all entries, those left out too; 0 when there is none.
        int highestId = 0;
    };
    // The attempts of a pull answer; none when the body is not a JSON array.
    static std::optional<PulledAttempts> readVideoAttempts(const QByteArray &body);
};
