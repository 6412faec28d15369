#pragma once

#include "classes/DALResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

struct HPTVideoGroup;
class User2;
using User2Ptr = std::shared_ptr<User2>;

// One row of the users table in memory, with the five progress counts of the current volume
// that the start and progress screens show. It is not tied to its row: changes reach the
// database through update(). Every field announces its changes, so bound labels follow it.
class User2 : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(int remoteId READ remoteId WRITE setRemoteId NOTIFY remoteIdChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY lastNameChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(int userDeviceId READ userDeviceId WRITE setUserDeviceId NOTIFY userDeviceIdChanged)
    Q_PROPERTY(QString testGroupDescription READ testGroupDescription WRITE setTestGroupDescription NOTIFY
                   testGroupDescriptionChanged)
    Q_PROPERTY(qint64 lastSyncDate READ lastSyncDate WRITE setLastSyncDate NOTIFY lastSyncDateChanged)
    Q_PROPERTY(int numberOfVideosAvailable READ numberOfVideosAvailable NOTIFY numberOfVideosAvailableChanged)
    Q_PROPERTY(int numberOfVideosPassed READ numberOfVideosPassed NOTIFY numberOfVideosPassedChanged)
    Q_PROPERTY(int numberOfVideosNotPassedLessThan80Percent READ numberOfVideosNotPassedLessThan80Percent
                   NOTIFY numberOfVideosNotPassedLessThan80PercentChanged)
    Q_PROPERTY(int numberOfVideosNotPassedLessThan40Percent READ numberOfVideosNotPassedLessThan40Percent
                   NOTIFY numberOfVideosNotPassedLessThan40PercentChanged)
    Q_PROPERTY(int numberOfVideosNotSeen READ numberOfVideosNotSeen NOTIFY numberOfVideosNotSeenChanged)

public:
    explicit User2(QObject *parent = nullptr);

    int id() const { return m_id; }
    int remoteId() const { return m_remoteId; }
    const QString &firstName() const { return m_firstName; }
    const QString &lastName() const { return m_lastName; }
    const QString &username() const { return m_username; }
    const QString &password() const { return m_password; }
    int userDeviceId() const { return m_userDeviceId; }
    const QString &testGroupDescription() const { return m_testGroupDescription; }
    qint64 lastSyncDate() const { return m_lastSyncDate; }

    void setId(int value);
    void setRemoteId(int value);
    void setFirstName(const QString &value);
    void setLastName(const QString &value);
    void setUsername(const QString &value);
    void setPassword(const QString &value);
    void setUserDeviceId(int value);
    void setTestGroupDescription(const QString &value);
    void setLastSyncDate(qint64 value);

    int numberOfVideosAvailable() const { return m_numberOfVideosAvailable; }
    int numberOfVideosPassed() const { return m_numberOfVideosPassed; }
    int numberOfVideosNotPassedLessThan80Percent() const
    {
        return m_numberOfVideosNotPassedLessThan80Percent;
    }
    int numberOfVideosNotPassedLessThan40Percent() const
    {
        return m_numberOfVideosNotPassedLessThan40Percent;
    }
    int numberOfVideosNotSeen() const { return m_numberOfVideosNotSeen; }

    // A new record from a users row; an absent integer reads as 0.
    static User2Ptr readFromDataRow(const QVariantMap &row);
    // Stores a new user, its password sealed, with one clip row per clip of the group, all or
    // nothing; gives the first user of that remote id as read back.
    static DALResult<User2Ptr> create(int remoteId, const QString &firstName, const QString &lastName,
                                      const QString &username, const QString &password, int userDeviceId,
                                      const QString &testGroupDescription, const HPTVideoGroup &videoGroup);
    // The first user with that remote id; none when there is none.
    static DALResult<User2Ptr> getByRemoteID(int remoteId);
    // The users that the offline login lookup finds for that name and clear password.
    static DALResult<QList<User2Ptr>> getByUsernameAndPassword(const QString &username,
                                                               const QString &password);

    // Recounts the current user's clips of the volume from the latest attempts in the database.
    DALResult<void> refreshScoreAggregates();
    // Writes the nine stored fields to this record's row; the password goes as it is, sealed.
    DALResult<void> update();

signals:
    void idChanged();
    void remoteIdChanged();
    void firstNameChanged();
    void lastNameChanged();
    void usernameChanged();
    void passwordChanged();
    void userDeviceIdChanged();
    void testGroupDescriptionChanged();
    void lastSyncDateChanged();
    void numberOfVideosAvailableChanged();
    void numberOfVideosPassedChanged();
    void numberOfVideosNotPassedLessThan80PercentChanged();
    void numberOfVideosNotPassedLessThan40PercentChanged();
    void numberOfVideosNotSeenChanged();

private:
    void setCounts(int available, int passed, int nearMiss, int failed, int notSeen);

    int m_id = 0;
    int m_remoteId = 0;
    QString m_firstName;
    QString m_lastName;
    QString m_username;
    QString m_password;
    int m_userDeviceId = 0;
    QString m_testGroupDescription;
    qint64 m_lastSyncDate = 0;
    int m_numberOfVideosAvailable = 0;
    int m_numberOfVideosPassed = 0;
    int m_numberOfVideosNotPassedLessThan80Percent = 0;
    int m_numberOfVideosNotPassedLessThan40Percent = 0;
    int m_numberOfVideosNotSeen = 0;
};
