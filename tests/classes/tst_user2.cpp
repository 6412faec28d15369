/*
 * Exercises User2 against a fresh StoreFixture: reading a record from a row, signalling changes,
 * saving and finding it, and counting progress. User2::create and the finders take no store
 * argument, so the fixture has to be alive before they are called. The progress tests follow a
 * fixed order: set the catalogue, create the user, make that user current, insert attempts, then
 * call refreshScoreAggregates, which fills the counts that the properties return. Expected counts
 * come from a table of attempts.
 */
#include "StoreFixture.h"

#include "classes/objects/User2.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The two dates are a minute apart, so which attempt is the latest depends on the date alone and
// can be set against the order of insertion.
const QDateTime T1 = QDateTime::fromSecsSinceEpoch(1425564429, Qt::UTC);
const QDateTime T2 = T1.addSecs(60);

// One stored attempt: the clip's index in the volume, its score, whether it was voided, its date.
struct Attempt
{
    // Position in volume->videoLinks, not a database id; progressCounts looks up the id of the
    // test-mode clip from it.
    int clip;
    int score;
    bool cheated;
    QDateTime date;
};
} // namespace

// Qt Test keeps column values by meta type, so addColumn and QFETCH need this list registered. The
// macro specialises a template and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Attempt>)

// User records: their fields as bindable properties, their rows, and the five progress counts.
class TestUser2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;

private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so no user or
    // attempt carries over from one row to the next.
    void init() { store = std::make_unique<StoreFixture>(); }
    void cleanup() { store.reset(); }

    void readFromDataRow()
    {
        const User2Ptr full = User2::readFromDataRow({{u"id"_s, 3},
                                                      {u"remoteId"_s, 41},
                                                      {u"firstName"_s, u"Anna"_s},
                                                      {u"lastName"_s, u"Smith"_s},
                                                      {u"username"_s, u"anna"_s},
                                                      {u"password"_s, u"1:sealed"_s},
                                                      {u"userDeviceId"_s, 12},
                                                      {u"testGroupDescription"_s, u"Bike"_s},
                                                      {u"lastSyncDate"_s, 1425564429}});
        QCOMPARE(full->id(), 3);
        QCOMPARE(full->remoteId(), 41);
        QCOMPARE(full->firstName(), u"Anna"_s);
        QCOMPARE(full->lastName(), u"Smith"_s);
        QCOMPARE(full->username(), u"anna"_s);
        QCOMPARE(full->password(), u"1:sealed"_s);
        QCOMPARE(full->userDeviceId(), 12);
        QCOMPARE(full->testGroupDescription(), u"Bike"_s);
        QCOMPARE(full->lastSyncDate(), 1425564429);

        // Columns missing from the row are no error: the numbers checked here fall back to 0.
        const User2Ptr sparse = User2::readFromDataRow({{u"username"_s, u"ben"_s}});
        QCOMPARE(sparse->username(), u"ben"_s);
        QCOMPARE(sparse->remoteId(), 0);
        QCOMPARE(sparse->userDeviceId(), 0);
        QCOMPARE(sparse->lastSyncDate(), 0);
    }

    void everyStoredFieldAnnouncesItsChanges()
    {
        User2 user;
        const QMetaObject *meta = user.metaObject();
        int writable = 0;
        // Starting at propertyOffset skips what QObject itself declares, such as objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // Checked before the read-only ones are skipped, so the progress counts need a notify
            // signal as well.
            QVERIFY2(property.hasNotifySignal(), property.name());
            if (!property.isWritable())
                continue;
            ++writable;
            QSignalSpy spy(&user, property.notifySignal());
            // The value has to differ from what a new user holds, or the first write would change
            // nothing. Adding the index also gives the number properties different values, so a
            // setter that writes to the wrong field is easier to notice.
            const QVariant value =
                property.typeId() == QMetaType::QString ? QVariant(u"changed"_s) : QVariant(int(42 + i));
            QVERIFY(property.write(&user, value));
            // Writing the same value again must stay silent: two writes, one signal.
            QVERIFY(property.write(&user, value));
            QCOMPARE(property.read(&user), value);
            QCOMPARE(spy.count(), 1);
        }
        // Nine matches the nine columns read in readFromDataRow. A new writable property has to be
        // counted here too.
        QCOMPARE(writable, 9);
    }

    void createFindAndUpdate()
    {
        const HPTVideoGroupPtr volume = makeVolume({1, 1});
        // The quote in the password shows that such a character survives the trip into the
        // database and back.
        DALResult<User2Ptr> created =
            User2::create(41, u"Anna"_s, u"Smith"_s, u"anna"_s, u"pa'ss"_s, -1, u"Car"_s, *volume);
        QVERIFY2(created, qPrintable(created.error()));
        const User2Ptr &user = created.value();
        QVERIFY(user->id() > 0);
        QCOMPARE(user->username(), u"anna"_s);
        QCOMPARE(user->userDeviceId(), -1);
        QCOMPARE(user->lastSyncDate(), 0);
        // The record holds the sealed form, marked by its prefix, and not the text given to
        // create. Unsealing it must return exactly that text.
        QVERIFY(user->password().startsWith(u"1:"_s));
        QCOMPARE(store->dal().unsealPassword(user->password()).value(), u"pa'ss"_s);

        user->setUserDeviceId(17);
        user->setLastSyncDate(1425564429);
        user->setTestGroupDescription(u"ADI"_s);
        // The setters change just the object in memory; update writes the row, which the lookup
        // below then reads back.
        QVERIFY(user->update());
        const User2Ptr found = User2::getByRemoteID(41).value();
        QCOMPARE(found->id(), user->id());
        QCOMPARE(found->userDeviceId(), 17);
        QCOMPARE(found->lastSyncDate(), 1425564429);
        QCOMPARE(found->testGroupDescription(), u"ADI"_s);
        QCOMPARE(found->password(), user->password());
        // An unknown remote id gives a null user, so callers have to test the pointer before using
        // it.
        QVERIFY(!User2::getByRemoteID(42).value());

        // A second account with the same remote id: the finders keep giving the first.
        DALResult<User2Ptr> second = User2::create(41, {}, {}, u"anna2"_s, u"x"_s, -1, {}, *volume);
        QVERIFY(second);
        // The second create does insert a row, as the count of 2 below shows, but the user it
        // hands back is the first one.
        QCOMPARE(second.value()->id(), user->id());
        QCOMPARE(
            SideConnection(store->databasePath()).dump(u"SELECT count(*) FROM users WHERE remoteId = 41"_s),
            u"2"_s);
    }

    void progressCounts_data()
    {
        QTest::addColumn<QList<Attempt>>("attempts");
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("nearMiss");
        QTest::addColumn<int>("failed");
        // Clips 0 to 3 have one hazard (5 points), clip 4 two (10 points).
        QTest::newRow("new user") << QList<Attempt>{} << 0 << 0 << 0;
        // 4 of 5 points and 8 of 10 are both exactly 80 percent, so the upper limit belongs to the
        // passes.
        QTest::newRow("exactly 80 percent passes")
            << QList<Attempt>{{0, 4, false, T1}, {4, 8, false, T1}} << 2 << 0 << 0;
        // 7 of 10 is 70 percent: below the pass mark but not below 40.
        QTest::newRow("just under 80 percent is a near miss")
            << QList<Attempt>{{4, 7, false, T1}} << 0 << 1 << 0;
        // 2 of 5 and 4 of 10 are both exactly 40 percent, so the lower limit belongs to the near
        // misses.
        QTest::newRow("exactly 40 percent is a near miss")
            << QList<Attempt>{{0, 2, false, T1}, {4, 4, false, T1}} << 0 << 2 << 0;
        QTest::newRow("just under 40 percent fails") << QList<Attempt>{{4, 3, false, T1}} << 0 << 0 << 1;
        QTest::newRow("voided attempt fails") << QList<Attempt>{{1, 0, true, T1}} << 0 << 0 << 1;
        // Clip 2 has its newer attempt inserted first and clip 3 has it last. By date, clip 2
        // counts with 5 of 5 and passes, while clip 3 counts with 1 of 5 and fails. Going by
        // insertion order or by best score would give another result.
        QTest::newRow("twice attempted counts once by its latest date")
            << QList<Attempt>{{2, 5, false, T2}, {2, 1, false, T1}, {3, 5, false, T1}, {3, 1, false, T2}} << 1
            << 0 << 1;
    }
    void progressCounts()
    {
        QFETCH(QList<Attempt>, attempts);
        QFETCH(int, passed);
        QFETCH(int, nearMiss);
        QFETCH(int, failed);
        const HPTVideoGroupPtr volume = makeVolume({1, 1, 1, 1, 2});
        // The first group is left empty, so the five clips of the volume are the whole catalogue.
        store->app->setVideoGroups(makeCatalogue(std::make_shared<HPTVideoGroup>(), volume));
        const User2Ptr user =
            User2::create(-1, u"Local"_s, u"User"_s, u"local_user"_s, {}, -1, {}, *volume).value();
        // refreshScoreAggregates fails without a current user, so this has to come before it.
        store->app->setCurrentUser(user);
        for (const Attempt &a : std::as_const(attempts)) {
            QVERIFY(store->dal().insertVideoAttempt(user->id(),
                                                    volume->videoLinks.at(a.clip)->testModeVideo->id, a.score,
                                                    {}, a.cheated, a.date));
        }

        // The spy is attached after the setup, so it sees just the change made by the refresh.
        QSignalSpy available(user.get(), &User2::numberOfVideosAvailableChanged);
        QVERIFY(user->refreshScoreAggregates());
        QCOMPARE(available.count(), 1);
        QCOMPARE(user->numberOfVideosAvailable(), 5);
        QCOMPARE(user->numberOfVideosPassed(), passed);
        QCOMPARE(user->numberOfVideosNotPassedLessThan80Percent(), nearMiss);
        QCOMPARE(user->numberOfVideosNotPassedLessThan40Percent(), failed);
        // Clips without an attempt make up the rest. In the row with clips 2 and 3 that is 5 - 1 -
        // 0 - 1 = 3.
        QCOMPARE(user->numberOfVideosNotSeen(), 5 - passed - nearMiss - failed);
        // The four groups must not overlap or leave a clip out, so they add up to the clips
        // available.
        QCOMPARE(user->numberOfVideosAvailable(),
                 user->numberOfVideosPassed() + user->numberOfVideosNotPassedLessThan80Percent() +
                     user->numberOfVideosNotPassedLessThan40Percent() + user->numberOfVideosNotSeen());
    }

    void countsNeedACurrentUser()
    {
        User2 user;
        // No test step has set a current user here, so the refresh must report an error with a
        // text and leave the count at 0.
        const DALResult<void> refreshed = user.refreshScoreAggregates();
        QVERIFY(!refreshed);
        QVERIFY(!refreshed.error().isEmpty());
        QCOMPARE(user.numberOfVideosAvailable(), 0);
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestUser2)
#include "tst_user2.moc"
