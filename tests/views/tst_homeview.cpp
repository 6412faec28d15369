/*
 * Tests the start screens without a window, by calling the view objects directly and reading the
 * app's state, its alerts and the files on disk. Most tests build a StartScreensFixture, which
 * starts the app on a simulated device, then act on the active view and flush before looking at
 * the screen that follows. Restarting the fixture starts the app again over the same private
 * folder, which is how the tests prepare old, damaged or locked databases and see what the next
 * start makes of them. SideConnection reads and changes the database apart from the app's own
 * connection. The clock is fixed for the whole run, because the name of a kept damaged database
 * contains the time.
 */
#include "StartScreensFixture.h"
#include "StrictFileAccess.h"

#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/LoadVideoGroupsXML.h"
#include "classes/objects/User2.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "views/private_zone/LZHomeView.h"
#include "views/public_zone/EmbeddedImages.h"
#include "views/public_zone/HomeView_Android.h"
#include "views/public_zone/HomeView_iOS.h"
#include "views/public_zone/LoginView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
using Profile = SimulatedDevice::Profile;

// Stands before the profiles that copy it, since objects in one source file are constructed in the
// order they are written.
const QString IOS_TEXTS = u"IOS 16,0,0"_s;
// An iPhone 5 (scale 2), an iPad whose display measures 768 x 1024 layout units (scale 1.5), and
// an iPhone 6 whose display is in no table.
const Profile IPHONE_5{u"Apple iOS"_s, IOS_TEXTS, u"iPhone OS 16.0 iPhone5,1"_s, QSize(640, 1136), 326};
// The layout size follows from the pixels: 1152 / 1.5 = 768 and 1536 / 1.5 = 1024.
const Profile IPAD_LARGE{u"Apple iOS"_s, IOS_TEXTS, u"iPhone OS 16.0 iPad4,1"_s, QSize(1152, 1536), 264};
const Profile IPHONE_6{u"Apple iOS"_s, IOS_TEXTS, u"iPhone OS 16.0 iPhone7,2"_s, QSize(750, 1334), 326};

Profile named(const char *name)
{
    return SimulatedDevice::profileNamed(QString::fromLatin1(name));
}

// The picture a start screen shows, as "name widthxheight", the box rounded to hundredths.
QString shown(const HomeView *view)
{
    // A view that has chosen no picture gives this text, so the data rows can expect that case in
    // the same column as a picture.
    if (!view->picture())
        return u"as laid out"_s;
    const HomeView::Picture &p = *view->picture();
    // Gives for example "HOME_VIEW_640W_960H 320.00x288.00 cropped". Rounding lets fractional
    // sizes be compared as text: two thirds of 1024 becomes 682.67.
    return u"%1 %2x%3%4"_s.arg(p.name, QString::number(p.width, 'f', 2), QString::number(p.height, 'f', 2),
                               p.cropped ? u" cropped"_s : u" fitted"_s);
}

// 5 March 2026 14:07:09 in London, where a damaged copy is kept under this time.
const qint64 NOW = 1772719629000;
// NOW written as digits: 14:07:09 becomes 140709. In early March London is on GMT, so local time
// and UTC agree.
const QString KEPT_NAME = u"VELKHP-damaged-2026-03-05-140709.db"_s;

// Spoils the closed working copy as named; gives the bytes it was left with.
QByteArray spoil(const QString &path, const QString &how)
{
    // ReadWrite keeps the existing content, which the truncated case needs. The app must have
    // closed the database before this is called.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return {};
    QByteArray content = file.readAll();
    if (how == u"truncated") {
        content.truncate(content.size() / 2);
    } else if (how == u"random bytes") {
        content.resize(16 * 1024);
        // The fixed seed gives the same bytes in every run. 16,384 bytes are filled as 4096
        // numbers of four bytes each.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(content.data()), content.size() / 4);
    } else {
        // Reached for "empty" and for "tables missing", which starts from an empty file and is
        // completed further down.
        content.clear();
    }
    // Emptying the file first removes the old tail, which would otherwise remain behind a shorter
    // content. It also moves the position back to 0, so the write starts at the beginning.
    file.resize(0);
    file.write(content);
    // Closing writes out the buffer and lets go of the file before SQLite opens it below.
    file.close();
    if (how == u"tables missing") {
        // SQLite takes an empty file for a new database, so this gives a well-formed one that
        // lacks the application's tables. The temporary connection closes at the end of the
        // statement, and the bytes are then read back as SQLite left them.
        SideConnection(path).exec(u"CREATE TABLE notes (text TEXT)"_s);
        QFile written(path);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
    return content;
}

// The files in the folder, apart from the logs SQLite keeps while a database is open.
QStringList filesIn(const QString &folder)
{
    // Sorted by name, so that callers can compare the whole list, with the kept copy ahead of the
    // working one.
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    names.removeIf([](const QString &name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
    return names;
}

// A user stored and read back through the application's database connection.
bool storesAUser()
{
    const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
    // A missing volume becomes an error result, so the caller sees false rather than a null volume
    // being dereferenced.
    DALResult<User2Ptr> made =
        volume ? User2::create(42, u"Anna"_s, u"Smith"_s, u"anna"_s, u"secret"_s, 3, u"Car"_s, *volume)
               : DALResult<User2Ptr>(DALError{u"no volume"_s});
    DALResult<User2Ptr> found = User2::getByRemoteID(42);
    // Both the result and the pointer inside it are tested before the user is read.
    return made && found && found.value() && found.value()->username() == u"anna";
}

// Stores an attempt for the current user with five points for each scoring hazard, so a clip with
// two of them gets 10. It needs a signed-in user, a loaded catalogue and a valid clip index. A
// QVERIFY that fails in here returns from this helper alone; the calling test runs on, though it
// is marked as failed.
void storePassedAttempt(StartScreensFixture &screens, int clip)
{
    const HPTVideoPtr video = AppUtils::getVideoGroupForCurrentVolume()->videoLinks.at(clip)->testModeVideo;
    const int best = 5 * int(video->scoringHazards.size());
    QVERIFY(screens.app().dal().insertVideoAttempt(screens.app().currentUser()->id(), video->id, best,
                                                   u"12.5"_s, false,
                                                   QDateTime::fromSecsSinceEpoch(1457186589, Qt::UTC)));
}
} // namespace

Q_DECLARE_METATYPE(SimulatedDevice::Profile)
Q_DECLARE_METATYPE(CarriedMetadata)

// The start screens: the catalogue read on every activation, the local user found or made, the
// captions, the failures reported by alert, the picture chosen for the display, the way in.
class TestHomeView : public QObject
{
    Q_OBJECT

    ManualClock m_clock{NOW};

private slots:
    void initTestCase()
    {
        // Sends QStandardPaths to its test locations, away from the real user's files.
        QStandardPaths::setTestModeEnabled(true);
        // DateUtils is handed the address of a member, so cleanupTestCase takes it back before
        // this object is destroyed.
        DateUtils::setClock(&m_clock);
    }
    void cleanupTestCase() { DateUtils::setClock(nullptr); }
    // Runs after the test function has returned, when the fixture it held as a local variable has
    // already been destroyed.
    void cleanup() { StartScreensFixture::flush(); }

    // Follows the local user from the first start, through entering and logging out, to the second
    // showing of the start screen. The caption is what tells the two showings apart: it changes
    // once an attempt is stored.
    void firstStartMakesTheLocalUserAndAnAttemptContinuesTheStudies()
    {
        StartScreensFixture screens(named("iphone"));
        auto *home = screens.activeViewAs<HomeView_iOS>();
        QVERIFY(home);
        QVERIFY(!home->actionBarVisible());
        QVERIFY(!home->tabBarVisible());
        QVERIFY(screens.alertMessage().isEmpty());
        QCOMPARE(screens.app().videoGroups().size(), 7);
        QVERIFY(home->velkLoginVisible());

        User2 *user = screens.app().currentUser();
        QVERIFY(user);
        QCOMPARE(user->remoteId(), -1);
        QCOMPARE(user->firstName(), u"Local"_s);
        QCOMPARE(user->lastName(), u"User"_s);
        QCOMPARE(user->username(), u"local_user"_s);
        QCOMPARE(user->userDeviceId(), -1);
        QCOMPARE(user->testGroupDescription(), QString());
        // The stored password is sealed, so it is unsealed before it is compared.
        QCOMPARE(screens.app().dal().unsealPassword(user->password()).value(),
                 BuildSettings::localUserPassword());
        QCOMPARE(user->numberOfVideosAvailable(), 21);
        QCOMPARE(user->numberOfVideosNotSeen(), 21);
        QCOMPARE(home->localAccountCaption(), u"Start your studies"_s);

        // Entering: never synchronised, and the local account does not synchronise.
        screens.app().setSyncEnabled(true);
        // Both switches are turned on first, so that finding them off afterwards shows that the
        // local login turned them off.
        screens.app().setSyncOnLogin(true);
        home->loginWithLocalAccount();
        screens.flush();
        QVERIFY(screens.activeViewAs<LZHomeView>());
        QCOMPARE(screens.app().currentUser()->lastSyncDate(), 1);
        // The date is checked in the user held by the app and again in one read from the database,
        // so a change made in memory alone would fail here.
        QCOMPARE(User2::getByRemoteID(-1).value()->lastSyncDate(), 1);
        QVERIFY(!screens.app().syncEnabled());
        QVERIFY(!screens.app().syncOnLogin());

        // After an attempt, the start screen comes back with the same user, found rather than made.
        const int localId = screens.app().currentUser()->id();
        storePassedAttempt(screens, 2);
        screens.activeViewAs<LZHomeView>()->logout();
        screens.flush();
        // The view is looked up again, because the pointer from before the login need not be the
        // screen shown now.
        home = screens.activeViewAs<HomeView_iOS>();
        QVERIFY(home);
        QCOMPARE(screens.app().currentUser()->id(), localId);
        QCOMPARE(home->localAccountCaption(), u"Continue your studies"_s);
        // One row in the table rules out a second local user made beside the first.
        QCOMPARE(SideConnection(screens.store->databasePath()).dump(u"SELECT count(*) FROM users"_s), u"1"_s);
    }

    void startGivesUsersFromBeforeTheRowsOfClipsAddedSince()
    {
        // Android is used because its start makes no local user, which leaves id 1 free for the
        // row inserted below. On iOS the first start would already have stored one.
        StartScreensFixture screens(named("android-phone"));
        QVERIFY(screens.alertMessage().isEmpty());
        const HPTVideoGroupPtr volume = AppUtils::getVideoGroupForCurrentVolume();
        const int clips = int(volume->videoLinks.size());
        const int newest = volume->videoLinks.last()->testModeVideo->id;
        {
            // A local user from when the volume carried only its first clip, and an account
            // with no clip rows at all; another clip's attempt is stored under no row.
            SideConnection side(screens.store->databasePath());
            // An empty string from exec means success; comparing with it shows the SQL error when
            // the insert fails.
            QCOMPARE(side.exec(u"INSERT INTO users (id, remoteId, username) VALUES (1, -1, 'local_user'), "
                               "(2, 42, 'anna')"_s),
                     QString());
            QCOMPARE(side.exec(u"INSERT INTO userVideos (userId, testModeVideoId) VALUES (1, %1)"_s.arg(
                         volume->videoLinks.first()->testModeVideo->id)),
                     QString());
        }
        // The side connection above has been closed by the end of its block, so the app starts
        // with no other connection open.
        screens.restart();
        QVERIFY(screens.alertMessage().isEmpty());
        SideConnection side(screens.store->databasePath());
        // One line for each user, with columns parted by "|". With 21 clips both lines read 21 and
        // 0: the first user's existing row was completed and not doubled, and the added rows carry
        // no attempt date.
        QCOMPARE(
            side.dump(u"SELECT userId, count(*), sum(lastAttemptDate) FROM userVideos GROUP BY userId"_s),
            u"1|%1|0\n2|%1|0"_s.arg(clips));
        // Uses the newest clip, for which neither user had a row before the restart. The score of
        // 5 read back below shows that the added row takes attempts.
        QVERIFY(screens.app().dal().insertVideoAttempt(2, newest, 5, u"20.1"_s, false,
                                                       QDateTime::fromSecsSinceEpoch(NOW / 1000)));
        QCOMPARE(
            side.dump(
                u"SELECT lastScore FROM userVideos WHERE userId = 2 AND testModeVideoId = %1"_s.arg(newest)),
            u"5"_s);
        screens.restart();
        // A further start adds nothing: with 21 clips there are still 42 rows.
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideos"_s), QString::number(2 * clips));
    }

    void unreadableMetadataAlertsAndTheScreenStaysUsable_data()
    {
        using M = StartScreensFixture::Metadata;
        QTest::addColumn<M>("metadata");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("missing") << M::Missing << QByteArray();
        QTest::newRow("not XML") << M::Given << QByteArray("<categories><category id=\"2\"");
        // Well-formed XML this time, so it is refused for its content and not by the parser.
        QTest::newRow("too few categories")
            << M::Given << QByteArray("<categories><category id=\"2\"/></categories>");
    }
    void unreadableMetadataAlertsAndTheScreenStaysUsable()
    {
        QFETCH(StartScreensFixture::Metadata, metadata);
        QFETCH(QByteArray, text);
        StartScreensFixture screens(named("iphone"), {metadata, text});
        auto *home = screens.activeViewAs<HomeView_iOS>();
        QVERIFY(home);
        // The expected text comes from loading the same file directly, which keeps the wording out
        // of the test. The check after it matters: if both texts were empty, the comparison with
        // the alert would prove nothing.
        const QString expected = LoadVideoGroupsXML::loadFromFile(screens.metadataPath()).error;
        QVERIFY(expected.contains(screens.metadataPath()));
        QCOMPARE(screens.alertMessage(), expected);
        // Nothing else changed: no catalogue, no user, no account login yet.
        QVERIFY(screens.app().videoGroups().isEmpty());
        QVERIFY(!screens.app().currentUser());
        QVERIFY(!home->velkLoginVisible());
        QCOMPARE(home->localAccountCaption(), u"Start your studies"_s);

        // Still usable: pressed again it tries again, and with the file back it enters.
        home->loginWithLocalAccount();
        QCOMPARE(screens.alertMessage(), expected);
        QCOMPARE(screens.activeView(), home);
        // The old alert is closed before the retry, so that it does not stay open into the
        // successful attempt.
        screens.app().closeAllPopups();
        screens.useRealMetadata();
        // The same button now succeeds without a restart, because a press reads the catalogue
        // again when none was loaded.
        home->loginWithLocalAccount();
        screens.flush();
        QVERIFY(screens.activeViewAs<LZHomeView>());
        QCOMPARE(screens.app().currentUser()->remoteId(), -1);
    }

    void databaseFailureWhilePreparingTheLocalUserAlerts()
    {
        // The catalogue is the real one and the last option leaves the app without its database,
        // so the two sources fail independently: the account login depends on the first and the
        // local user on the second.
        StartScreensFixture screens(named("iphone"), {CarriedMetadata::Real, {}, false});
        auto *home = screens.activeViewAs<HomeView_iOS>();
        QVERIFY(home);
        QCOMPARE(screens.alertMessage(), DAL::ERROR_DATABASE_NOT_FOUND);
        QVERIFY(!screens.app().currentUser());
        QVERIFY(!home->localUser());
        // The catalogue did load, so the account login is offered.
        QVERIFY(home->velkLoginVisible());

        // Pressing the button tries again, and says why it cannot go on.
        screens.app().closeAllPopups();
        home->loginWithLocalAccount();
        QCOMPARE(screens.alertMessage(), DAL::ERROR_DATABASE_NOT_FOUND);
        QCOMPARE(screens.activeView(), home);
    }

    void damagedDatabaseIsKeptAsideAndTheStartGoesOn_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("damage");
        // The texts double as row names and as the damage that spoil looks for, so a new kind
        // needs a branch there; an unknown text empties the file.
        for (const char *damage : {"truncated", "random bytes", "empty", "tables missing"})
            QTest::newRow(damage) << named("iphone") << QString::fromLatin1(damage);
        // Told at the start though no start screen of Android reads the database.
        QTest::newRow("random bytes, Android") << named("android-phone") << u"random bytes"_s;
    }
    void damagedDatabaseIsKeptAsideAndTheStartGoesOn()
    {
        QFETCH(Profile, profile);
        QFETCH(QString, damage);
        StartScreensFixture screens(profile);
        const QString folder = screens.store->privateFolder();
        const QString path = screens.store->databasePath();
        // Destroying the app closes its database. Spoiling the file under an open connection would
        // test something else, and the list of files below confirms that nothing but the database
        // is left.
        screens.store->app.reset();
        const QByteArray damaged = spoil(path, damage);
        QCOMPARE(filesIn(folder), QStringList{DAL::DATABASE_NAME});

        screens.restart();
        QCOMPARE(screens.alertMessage(), DAL::NOTICE_DATABASE_REPLACED.arg(KEPT_NAME, folder));
        // Checks that the name and the folder were put in the right places of the notice, which
        // the comparison above cannot tell, as it fills the same template in the same order.
        QVERIFY(screens.alertMessage().contains(u"was kept, unchanged, as "_s + KEPT_NAME));
        QCOMPARE(filesIn(folder), (QStringList{KEPT_NAME, DAL::DATABASE_NAME}));
        // The kept copy must match byte for byte what spoil returned, so the app may neither
        // repair it nor write to it before moving it aside.
        QCOMPARE(contentOf(QDir(folder).filePath(KEPT_NAME)), damaged);
        QVERIFY(qobject_cast<HomeView *>(screens.activeView()));
        QVERIFY(screens.app().dal().isOpen());
        // An open connection is not proof enough; writing a user and reading it back shows that
        // the fresh copy has its tables.
        QVERIFY(storesAUser());
        if (screens.app().isIOS()) {
            // The local user was made afresh, and the way in is open.
            QCOMPARE(screens.app().currentUser()->remoteId(), -1);
            screens.app().closeAllPopups();
            screens.activeViewAs<HomeView_iOS>()->loginWithLocalAccount();
            screens.flush();
            QVERIFY(screens.activeViewAs<LZHomeView>());
        }

        // Told once: the next start finds the fresh copy and says nothing.
        screens.restart();
        QVERIFY(screens.alertMessage().isEmpty());
        QCOMPARE(filesIn(folder), (QStringList{KEPT_NAME, DAL::DATABASE_NAME}));
        QCOMPARE(contentOf(QDir(folder).filePath(KEPT_NAME)), damaged);
    }

    void lockedOrReadOnlyDatabaseIsToldPlainlyAndLeftInPlace_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("held by another program") << u"locked"_s;
        QTest::newRow("read-only file") << u"file"_s;
        QTest::newRow("read-only folder") << u"folder"_s;
    }
    void lockedOrReadOnlyDatabaseIsToldPlainlyAndLeftInPlace()
    {
        QFETCH(QString, cause);
        StartScreensFixture screens(named("iphone"));
        const QString folder = screens.store->privateFolder();
        const QString path = screens.store->databasePath();
        screens.store->app.reset();
        const QByteArray before = contentOf(path);

        // Held as optionals so that the lock and the strict access can be ended in the middle of
        // the test, before the last press.
        std::optional<SideConnection> holder;
        std::optional<StrictFileAccess> strict;
        const QString held = cause == u"file" ? path : folder;
        // Remembered so that the original permissions can be put back later.
        const QFile::Permissions permissions = QFile::permissions(held);
        QString expected = DAL::ERROR_DATABASE_READ_ONLY.arg(path);
        if (cause == u"locked") {
            expected = DAL::ERROR_DATABASE_IN_USE;
            holder.emplace(path);
            // In WAL mode BEGIN EXCLUSIVE on its own still lets others read; the exclusive locking
            // mode shuts them out too. The lock lasts until the holder is destroyed.
            QCOMPARE(holder->exec(u"PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"_s), QString());
        } else {
            const bool file = cause == u"file";
            // The folder keeps its execute bit, without which the database inside could not be
            // reached at all. Without the write bit no file can be created beside it, and SQLite
            // needs that for its logs.
            QVERIFY(
                QFile::setPermissions(held, file ? QFile::ReadOwner : QFile::ReadOwner | QFile::ExeOwner));
            strict.emplace();
            QVERIFY(strict->bound());
            // Root too is bound by the mode now.
            QVERIFY(!QFile(file ? path : QDir(folder).filePath(u"probe"_s)).open(QIODevice::ReadWrite));
        }
        // Taken after the change, to show later that the app did not give itself more rights in
        // order to go on.
        const QString spoiltMode = modeOf(held);

        // Told at once, at the start and at a press: neither waits out the busy time-out.
        QElapsedTimer waited;
        waited.start();
        screens.restart();
        // A start that waited for the lock would take at least the busy time-out, so staying below
        // it shows that the failure was told at once.
        QVERIFY2(waited.elapsed() < DAL::BUSY_TIMEOUT_MS, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(screens.alertMessage(), expected);
        auto *home = screens.activeViewAs<HomeView_iOS>();
        QVERIFY(home);
        QVERIFY(!screens.app().currentUser());
        // A press says the same, and nothing was moved, changed or widened.
        screens.app().closeAllPopups();
        waited.restart();
        home->loginWithLocalAccount();
        QVERIFY2(waited.elapsed() < DAL::BUSY_TIMEOUT_MS, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(screens.alertMessage(), expected);
        QCOMPARE(screens.activeView(), home);
        QCOMPARE(filesIn(folder), QStringList{DAL::DATABASE_NAME});
        QCOMPARE(contentOf(path), before);
        QCOMPARE(modeOf(held), spoiltMode);

        // With the cause gone, the next press goes in.
        holder.reset();
        strict.reset();
        QVERIFY(QFile::setPermissions(held, permissions));
        // Closing the old alert lets the last check show that the successful press raised none of
        // its own.
        screens.app().closeAllPopups();
        home->loginWithLocalAccount();
        screens.flush();
        QVERIFY(screens.activeViewAs<LZHomeView>());
        QVERIFY(screens.alertMessage().isEmpty());
    }

    void accountLoginOpensTheLoginScreen_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("startScreen");
        QTest::newRow("iOS") << named("iphone") << u"HomeView_iOS"_s;
        QTest::newRow("Android") << named("android-phone") << u"HomeView_Android"_s;
    }
    void accountLoginOpensTheLoginScreen()
    {
        QFETCH(Profile, profile);
        QFETCH(QString, startScreen);
        StartScreensFixture screens(profile);
        auto *home = qobject_cast<HomeView *>(screens.activeView());
        QVERIFY(home);
        QVERIFY(home->velkLoginVisible());

        // The login screen opens over the start screen, which reads the catalogue again when it
        // comes back.
        home->loginWithVelkAccount();
        screens.flush();
        ViewNavigator *tab = screens.app().tabbedNavigator()->tabs().first();
        // The stack is listed from the bottom up, so the start screen is still there under the
        // login screen.
        QCOMPARE(tab->viewTypes(), (QStringList{startScreen, u"LoginView"_s}));
        auto *login = screens.activeViewAs<LoginView>();
        QVERIFY(login);
        QCOMPARE(login->title(), u"Login"_s);
        QVERIFY(!login->tabBarVisible());
        QVERIFY(screens.alertMessage().isEmpty());
        const HPTVideoGroupPtr before = screens.app().videoGroups().last();
        tab->popView();
        screens.flush();
        QCOMPARE(QString::fromLatin1(screens.activeView()->metaObject()->className()), startScreen);
        // Compares the pointers, not the contents: reading the catalogue again makes new group
        // objects, even though the file has not changed.
        QVERIFY(screens.app().videoGroups().last() != before);
        QVERIFY(screens.alertMessage().isEmpty());
    }

    void startPictureForTheDisplay_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("upright");
        QTest::addColumn<QString>("turned");
        QTest::newRow("iPhone") << named("iphone") << u"HOME_VIEW_640W_960H 320.00x288.00 cropped"_s
                                << u"HOME_VIEW_960W_640H 480.00x288.00 cropped"_s;
        // The display is 640 x 1136 pixels at scale 2, so the picture is 320 wide upright and 1136
        // / 2 = 568 wide when turned.
        QTest::newRow("iPhone 5") << IPHONE_5 << u"HOME_VIEW_640W_1136H 320.00x288.00 cropped"_s
                                  << u"HOME_VIEW_1136W_640H 568.00x288.00 cropped"_s;
        QTest::newRow("iPad at 768x1024") << IPAD_LARGE << u"HOME_VIEW_768W_1024H 768.00x579.00 cropped"_s
                                          << u"HOME_VIEW_1024W_768H 1024.00x571.00 cropped"_s;
        // The same pictures as for the larger iPad at two thirds of the size: 768 x 579 becomes
        // 512 x 386, and 1024 x 571 becomes 682.67 x 380.67.
        QTest::newRow("iPad at 512x682") << named("ipad") << u"HOME_VIEW_768W_1024H 512.00x386.00 cropped"_s
                                         << u"HOME_VIEW_1024W_768H 682.67x380.67 cropped"_s;
        QTest::newRow("iPhone 6, in no table") << IPHONE_6 << u"as laid out"_s << u"as laid out"_s;
        // Android by orientation, as wide as the display: 320 x 533 and 533 x 320.
        QTest::newRow("Android phone")
            << named("android-phone") << u"HOME_VIEW_768W_1024H 320.00x241.25 cropped"_s
            << u"HOME_VIEW_2048W_768H 533.00x187.90 cropped"_s;
        // The heights keep the proportions of 768 x 579 upright and 1024 x 361 turned: 600 * 579 /
        // 768 = 452.34 here, and 533 * 361 / 1024 = 187.90 for the phone above.
        QTest::newRow("Android tablet")
            << named("android-tablet") << u"HOME_VIEW_768W_1024H 600.00x452.34 cropped"_s
            << u"HOME_VIEW_2048W_768H 1024.00x361.00 cropped"_s;
    }
    void startPictureForTheDisplay()
    {
        QFETCH(Profile, profile);
        QFETCH(QString, upright);
        QFETCH(QString, turned);
        StartScreensFixture screens(profile);
        auto *home = qobject_cast<HomeView *>(screens.activeView());
        QVERIFY(home);
        QCOMPARE(shown(home), upright);

        QSignalSpy changed(home, &HomeView::homeImageChanged);
        QVERIFY(screens.device->rotate(Device::Orientation::RotatedLeft));
        QCOMPARE(shown(home), turned);
        // Turning back must give the first picture again, so the choice depends on the present
        // orientation and not on what was shown before.
        screens.device->rotate(Device::Orientation::Default);
        QCOMPARE(shown(home), upright);
        if (home->picture())
            QCOMPARE(home->homeImageSource(), EmbeddedImages::url(home->picture()->name));
        // A display of a size the tables do not know keeps the picture on iOS.
        if (screens.app().isIOS()) {
            // Drops the signals of the two rotations, so the count below covers the resize alone.
            changed.clear();
            screens.device->resizeDisplay(QSize(700, 1000));
            // Android is left out of this step, because there the picture follows the width of the
            // display and not a table of sizes.
            QCOMPARE(shown(home), upright);
            QCOMPARE(changed.count(), 0);
        }
    }

    void carriedPicturesHaveTheSizesTheirNamesGive()
    {
        for (const QString &name : EmbeddedImages::names()) {
            const QImage picture(u":/embedded_images/"_s + EmbeddedImages::fileName(name));
            // A picture that is missing from the resources or cannot be decoded loads as a null
            // image, and the failure then gives its name.
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QCOMPARE(picture.size(), EmbeddedImages::pixelSize(name));
        }
        // The loop compares the pictures with pixelSize, so one size written out by hand shows
        // that pixelSize itself follows the name.
        QCOMPARE(EmbeddedImages::pixelSize(EmbeddedImages::HOME_VIEW_640W_960H), QSize(640, 960));
    }
};

// Runs with a plain core application and no display. The views are used as objects here, and
// QImage, unlike QPixmap, works without a GUI application.
QTEST_GUILESS_MAIN(TestHomeView)
#include "tst_homeview.moc"
