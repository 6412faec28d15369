/*
 * Keeps one user in memory, announces changes to its fields and moves it to and from the database.
 * The setters share one helper that emits only on a real change, and the lookups share
 * readFromDataRow, which create reaches through getByRemoteID. Methods that use the DAL directly
 * fetch it first and fail with one fixed error while there is no application. The five counts are
 * derived, not stored: refreshScoreAggregates loads the attempts and then counts the current
 * volume's clips.
 */
#include "User2.h"

#include "HPTVideoGroup.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DAL.h"

using namespace Qt::StringLiterals;

namespace {
// Stores first and emits second, so a slot that reads the property gets the new value. An equal
// value emits nothing, which also keeps two-way bindings from looping.
template<typename T> void assign(T &field, const T &value, User2 *user, void (User2::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(user->*changed)();
}

// Null while there is no application; callers turn that into NO_APPLICATION. The pointer is looked
// up on each call, not cached.
DAL *applicationDal()
{
    VELKHazardPerceptionVideoPlayerMobile2 *app = AppUtils::Application();
    return app ? &app->dal() : nullptr;
}

const DALError NO_APPLICATION{u"The application has not started"_s};
} // namespace

User2::User2(QObject *parent) : QObject(parent) {}

void User2::setId(int value)
{
    assign(m_id, value, this, &User2::idChanged);
}

void User2::setRemoteId(int value)
{
    assign(m_remoteId, value, this, &User2::remoteIdChanged);
}

void User2::setFirstName(const QString &value)
{
    assign(m_firstName, value, this, &User2::firstNameChanged);
}

void User2::setLastName(const QString &value)
{
    assign(m_lastName, value, this, &User2::lastNameChanged);
}

void User2::setUsername(const QString &value)
{
    assign(m_username, value, this, &User2::usernameChanged);
}

void User2::setPassword(const QString &value)
{
    assign(m_password, value, this, &User2::passwordChanged);
}

void User2::setUserDeviceId(int value)
{
    assign(m_userDeviceId, value, this, &User2::userDeviceIdChanged);
}

void User2::setTestGroupDescription(const QString &value)
{
    assign(m_testGroupDescription, value, this, &User2::testGroupDescriptionChanged);
}

void User2::setLastSyncDate(qint64 value)
{
    assign(m_lastSyncDate, value, this, &User2::lastSyncDateChanged);
}

// Each count is stored and announced in turn, so a slot run by an earlier signal can still read
// old values of the later counts. The five agree with each other only after the last assign.
void User2::setCounts(int available, int passed, int nearMiss, int failed, int notSeen)
{
    assign(m_numberOfVideosAvailable, available, this, &User2::numberOfVideosAvailableChanged);
    assign(m_numberOfVideosPassed, passed, this, &User2::numberOfVideosPassedChanged);
    assign(m_numberOfVideosNotPassedLessThan80Percent, nearMiss, this,
           &User2::numberOfVideosNotPassedLessThan80PercentChanged);
    assign(m_numberOfVideosNotPassedLessThan40Percent, failed, this,
           &User2::numberOfVideosNotPassedLessThan40PercentChanged);
    assign(m_numberOfVideosNotSeen, notSeen, this, &User2::numberOfVideosNotSeenChanged);
}

// Fills the members directly instead of through the setters: nothing can be connected to the new
// object yet. The password is taken just as the row holds it.
User2Ptr User2::readFromDataRow(const QVariantMap &row)
{
    auto user = std::make_shared<User2>();
    user->m_id = row.value(u"id"_s).toInt();
    user->m_remoteId = row.value(u"remoteId"_s).toInt();
    user->m_firstName = row.value(u"firstName"_s).toString();
    user->m_lastName = row.value(u"lastName"_s).toString();
    user->m_username = row.value(u"username"_s).toString();
    user->m_password = row.value(u"password"_s).toString();
    user->m_userDeviceId = row.value(u"userDeviceId"_s).toInt();
    user->m_testGroupDescription = row.value(u"testGroupDescription"_s).toString();
    user->m_lastSyncDate = row.value(u"lastSyncDate"_s).toLongLong();
    return user;
}

// The user is read back only after the commit, so an error from that last lookup does not mean
// that nothing was stored.
DALResult<User2Ptr> User2::create(int remoteId, const QString &firstName, const QString &lastName,
                                  const QString &username, const QString &password, int userDeviceId,
                                  const QString &testGroupDescription, const HPTVideoGroup &videoGroup)
{
    DAL *dal = applicationDal();
    if (!dal)
        return NO_APPLICATION;
    if (DALResult<void> begun = dal->beginTransaction(); !begun)
        return DALError{begun.error()};
    // Hands back the error that caused the rollback, with a failed rollback's own message added to
    // it rather than put in its place. The check skips the rollback when no transaction is open
    // any more.
    const auto rollBack = [dal](QString message) -> DALError {
        if (dal->isInTransaction()) {
            if (DALResult<void> rolledBack = dal->rollbackTransaction(); !rolledBack)
                message += u" (rolling back failed too: "_s + rolledBack.error() + u')';
        }
        return DALError{message};
    };
    // The transaction is already open here, so even a failure to seal must leave through rollBack.
    DALResult<QString> sealed = dal->sealPassword(password);
    if (!sealed)
        return rollBack(sealed.error());
    DALResult<QList<QVariantMap>> created =
        dal->createUser(remoteId, firstName, lastName, username, sealed.value(), userDeviceId,
                        testGroupDescription, videoGroup);
    if (!created)
        return rollBack(created.error());
    if (DALResult<void> committed = dal->commitTransaction(); !committed)
        return rollBack(committed.error());
    return getByRemoteID(remoteId);
}

DALResult<User2Ptr> User2::getByRemoteID(int remoteId)
{
    DAL *dal = applicationDal();
    if (!dal)
        return NO_APPLICATION;
    DALResult<QList<QVariantMap>> rows = dal->getUserByRemoteId(remoteId);
    if (!rows)
        return DALError{rows.error()};
    // No match is a success that holds a null pointer, so callers must test the pointer as well as
    // the result.
    return rows->isEmpty() ? User2Ptr() : readFromDataRow(rows->first());
}

DALResult<QList<User2Ptr>> User2::getByUsernameAndPassword(const QString &username, const QString &password)
{
    DAL *dal = applicationDal();
    if (!dal)
        return NO_APPLICATION;
    DALResult<QList<QVariantMap>> rows = dal->getUserByUsernamePassword(username, password);
    if (!rows)
        return DALError{rows.error()};
    // No match leaves this list empty and is not an error.
    QList<User2Ptr> users;
    for (const QVariantMap &row : std::as_const(rows.value()))
        users.append(readFromDataRow(row));
    return users;
}

DALResult<void> User2::refreshScoreAggregates()
{
    int available = 0;
    int passed = 0;
    int nearMiss = 0;
    int failed = 0;
    int notSeen = 0;
    // Must come before the counting, since the colours below depend on the attempts loaded here.
    DALResult<void> loaded = AppUtils::loadAttemptDataFromDatabaseForCurrentUser();
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    if (loaded && volume) {
        // Each clip counts once, by its test video's colour, which its latest attempt decides.
        for (const HPTVideoPtr &video : std::as_const(volume->videos)) {
            if (!video || !video->isTestClip)
                continue;
            // Available is the sum of the other four counts: 10 test clips with 4 green, 2 amber
            // and 1 red leave 3 not seen. Any other colour falls under not seen.
            ++available;
            const QString colour = video->indicatorColor();
            if (colour == HPTVideo::INDICATOR_COLOR_GREEN)
                ++passed;
            else if (colour == HPTVideo::INDICATOR_COLOR_AMBER)
                ++nearMiss;
            else if (colour == HPTVideo::INDICATOR_COLOR_RED)
                ++failed;
            else
                ++notSeen;
        }
    }
    // Runs even when loading failed or there is no volume, so the counts then drop to 0 instead of
    // keeping old figures. A missing volume alone is no error: the result is that of the load.
    setCounts(available, passed, nearMiss, failed, notSeen);
    return loaded;
}

DALResult<void> User2::update()
{
    DAL *dal = applicationDal();
    if (!dal)
        return NO_APPLICATION;
    return dal->updateUserRecord(m_id, m_remoteId, m_firstName, m_lastName, m_username, m_password,
                                 m_userDeviceId, m_testGroupDescription, m_lastSyncDate);
}
