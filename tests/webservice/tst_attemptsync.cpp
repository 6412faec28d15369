/*
 * Runs whole syncs of the application object against a local service and then compares three
 * records: the requests the service logged, the attempts it holds, and the rows in the device's
 * database, read through a connection of its own. The helpers build on each other: startApp needs
 * the addresses of a running service, logIn needs both, and makeAttempt needs the current user.
 * Faults added to the service make chosen requests fail, after which a clean sync has to bring
 * both sides together. A manual clock holds the time still, so that dates can be compared exactly.
 */
#include "ServiceFixture.h"
#include "StoreFixture.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/LoadVideoGroupsXML.h"
#include "classes/objects/User2.h"
#include "platform/Clock.h"
#include "webservice/AttemptSync.h"
#include "webservice/WebServiceProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The service's id of the account. Attempts in the app's database go by currentUser()->id()
// instead, so the two must not be mixed up.
constexpr int ACCOUNT_ID = 101;
const QString USERNAME = u"anna"_s;
// The space and the ampersand have to be escaped in a form body; sent raw, the ampersand would end
// the field early.
const QString PASSWORD = u"s3cret pass&word"_s;
// Another device of the same account, whose attempts the service already holds.
constexpr int OTHER_DEVICE = 9001;
// 23 Dec 2026 12:00:00 UTC, the tests' "now".
constexpr qint64 NOW_MS = 1798113600000;
// Long enough for a busy machine; a sync that takes longer has hung.
constexpr int SYNC_LIMIT_MS = 60000;

// None means that no callback has come yet. From sync() it also stands for a wait that ran out or
// for more than one callback.
enum class Outcome
{
    None,
    Success,
    Failure
};

// Every switch of a less kind service that bears on the sync at once.
QJsonObject lessKind()
{
    // lessKindServiceStoresEachAttemptOnce_data makes one row for each key, so a switch added here
    // gets a row of its own as well as joining the combined one.
    return {{u"repeatPushes"_s, true},
            {u"echoOwnPushes"_s, true},
            {u"ignoreCategory"_s, true},
            {u"descendingPulls"_s, true},
            {u"malformedPullEntry"_s, true}};
}

// The handler and action are inserted last and so win over keys of the same name in the extra
// arguments.
QJsonObject fault(const QString &handler, const QString &action, const QJsonObject &more = {})
{
    QJsonObject rule = more;
    rule.insert(u"handler"_s, handler);
    rule.insert(u"action"_s, action);
    return rule;
}
} // namespace

// Synchronisation of attempts and the device id, against the stand-in service over real TLS: what
// each request carries, what is stored, and that every failure leaves only what was committed.
class TestAttemptSync : public QObject
{
    Q_OBJECT
    using App = VELKHazardPerceptionVideoPlayerMobile2;

    std::unique_ptr<StoreFixture> store;
    std::unique_ptr<ServiceFixture> service;
    // DateUtils is given the address of this clock for the whole run, and cleanupTestCase takes it
    // back before the test object goes.
    ManualClock clock{NOW_MS};

    // Looked up on every call, because startApp and the device swaps replace the application
    // object. A reference or a User2 pointer kept across one of those would dangle.
    App &app() { return *store->app; }

    // Loaded once and kept apart from the groups given to each application object, so that clip()
    // can name ids for startService before any application is set up.
    QList<HPTVideoGroupPtr> catalogue;
    // The test video of the volume's clip at that index.
    int clip(int index) const
    {
        return catalogue.at(App::VOLUME_NUMBER)->videoLinks.at(index)->testModeVideo->id;
    }
    int volumeId() const { return catalogue.at(App::VOLUME_NUMBER)->id; }

    // The attempts passed in are what the service holds before the app first talks to it. A call
    // with none starts it empty.
    bool startService(QList<ServiceAttempt> attempts = {})
    {
        ServiceFixture::Options options;
        options.accounts = {{ACCOUNT_ID, USERNAME, PASSWORD, u"Anna"_s, u"Smith"_s, u"Car"_s}};
        options.attempts = std::move(attempts);
        service = std::make_unique<ServiceFixture>(options);
        if (!service->start()) {
            qWarning("%s", qPrintable(service->errorString()));
            return false;
        }
        return true;
    }

    // A new application object over this device's folders, pointed at the service.
    void startApp(const WebClient::Settings &settings = trusting())
    {
        store->restart();
        // The metadata is read again for every application object, because the videos carry state
        // such as lastScore, which would otherwise leak from one application into the next.
        LoadVideoGroupsXML::Result loaded =
            LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        app().setVideoGroups(loaded.groups);
        // The addresses come from the running service, so startService has to come before this.
        app().setServiceBaseUrls(service->webServiceBaseUrl(), service->videoServiceBaseUrl());
        app().setWebClientSettings(settings);
    }
    static WebClient::Settings trusting()
    {
        WebClient::Settings settings;
        // Without this file the service's certificate is not accepted;
        // unknownCertificateAuthorityIsAFailure relies on that by going back to default settings.
        settings.extraCaFile = ServiceFixture::caFile();
        return settings;
    }

    // As a login does: the account becomes the current user, with a device id from the service.
    void logIn()
    {
        // The details passed to the login hold no name or password, so both have to be set on the
        // application before it.
        app().setUsername(USERNAME);
        app().setPassword(PASSWORD);
        QVERIFY(app().loginWithServerDetails({ACCOUNT_ID, u"Anna"_s, u"Smith"_s, u"Car"_s}));
        Outcome outcome = Outcome::None;
        app().ensureUserDeviceIdHasBeenAllocated([&] { outcome = Outcome::Success; },
                                                 [&] { outcome = Outcome::Failure; });
        QTRY_VERIFY_WITH_TIMEOUT(outcome != Outcome::None, SYNC_LIMIT_MS);
        QCOMPARE(outcome, Outcome::Success);
        QVERIFY(app().currentUser()->userDeviceId() > 0);
    }

    // Runs one sync to its end, which is a callback and also the busy popup gone. A test that
    // compares the result with Success or Failure therefore also fails when the sync hangs or
    // reports twice.
    Outcome sync()
    {
        Outcome outcome = Outcome::None;
        int calls = 0;
        app().startSync(
            [&] {
                outcome = Outcome::Success;
                ++calls;
            },
            [&] {
                outcome = Outcome::Failure;
                ++calls;
            });
        if (!QTest::qWaitFor([&] { return calls > 0 && !app().busyIndicatorPopup(); }, SYNC_LIMIT_MS))
            return Outcome::None;
        // Exactly one of the callbacks, once.
        QTest::qWait(0);
        // The extra turn of the event loop lets a late second callback arrive. With two calls the
        // answer is None, even if both reported success.
        return calls == 1 ? outcome : Outcome::None;
    }

    // Stores an attempt straight through the data layer, without a run of the player. Dates are in
    // seconds while NOW_MS is in milliseconds, hence the division; the default is one hour before
    // the clock's time.
    void makeAttempt(int clipIndex, int score, const QString &clicks, qint64 date = NOW_MS / 1000 - 3600)
    {
        QVERIFY(app().dal().insertVideoAttempt(app().currentUser()->id(), clip(clipIndex), score, clicks,
                                               false, QDateTime::fromSecsSinceEpoch(date)));
    }

    QStringList handlersRequested()
    {
        // The names are in the order of the service's log, which starts over at clearRequests.
        // Tests clear it after logging in, so that the device id request is not counted.
        QStringList handlers;
        for (const QJsonValue &request : service->requests())
            handlers.append(request.toObject().value(u"handler").toString());
        return handlers;
    }
    QJsonObject lastFields(const QString &handler)
    {
        QJsonObject fields;
        for (const QJsonValue &request : service->requests()) {
            // A later match replaces an earlier one. If the handler was not called the object
            // stays empty, and each field then reads as an empty string.
            if (request.toObject().value(u"handler").toString() == handler)
                fields = request.toObject().value(u"fields").toObject();
        }
        return fields;
    }
    QString storedAttempts()
    {
        // A separate connection sees what has been committed, not what the app holds in an open
        // transaction. Columns are joined by a bar and rows by a line break with none at the end,
        // so n rows hold n - 1 breaks, and no rows give an empty string.
        SideConnection side(store->databasePath());
        return side.dump(
            u"SELECT uv.testModeVideoId, a.score, a.clicks, a.remoteId, a.hasBeenUploaded "
            "FROM userVideoAttempts a JOIN userVideos uv ON a.userVideoId = uv.id ORDER BY a.id"_s);
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first StoreFixture, so that standard paths already lead to the
        // test locations when something is stored.
        QStandardPaths::setTestModeEnabled(true);
        DateUtils::setClock(&clock);
        LoadVideoGroupsXML::Result loaded =
            LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        catalogue = loaded.groups;
    }
    void cleanupTestCase() { DateUtils::setClock(nullptr); }
    void init() { store = std::make_unique<StoreFixture>(); }
    void cleanup()
    {
        // The application object goes first, while the service it was pointed at still exists.
        store.reset();
        service.reset();
    }

    void pushesWhatIsNewThenPullsWhatIsMissing()
    {
        const qint64 day = NOW_MS / 1000 - 86400;
        QVERIFY(startService({{ACCOUNT_ID, OTHER_DEVICE, 1, clip(3), 2, u"20.5"_s, false, day},
                              {ACCOUNT_ID, OTHER_DEVICE, 2, clip(4), 5, u"11,12.25"_s, false, day + 7200}}));
        startApp();
        logIn();
        service->clearRequests();
        // Both local attempts have the same date but belong to different clips, so the order and
        // content of the push can be checked entry by entry.
        makeAttempt(0, 3, u"13.4"_s, day + 3600);
        makeAttempt(1, 4, u"1.5,2"_s, day + 3600);

        QCOMPARE(sync(), Outcome::Success);
        QCOMPARE(handlersRequested(),
                 (QStringList{u"PushVideoAttemptData.ashx"_s, u"PullVideoAttemptData.ashx"_s}));
        const QJsonObject push = lastFields(u"PushVideoAttemptData.ashx"_s);
        QCOMPARE(push.value(u"username").toString(), USERNAME);
        // The service's log holds this mark in place of the password, which shows that the right
        // one arrived without writing it down.
        QCOMPARE(push.value(u"password").toString(), u"<password ok>"_s);
        QCOMPARE(push.value(u"userDeviceId").toString(),
                 QString::number(app().currentUser()->userDeviceId()));
        // The attempts travel as JSON text inside one form field, so the field has to be parsed
        // once more.
        const QJsonArray pushed =
            QJsonDocument::fromJson(push.value(u"attemptsJson").toString().toUtf8()).array();
        QCOMPARE(pushed.size(), 2);
        QCOMPARE(pushed.at(0).toObject().value(u"testModeVideoId").toInt(), clip(0));
        QCOMPARE(pushed.at(1).toObject().value(u"clicks").toString(), u"1.5,2"_s);
        const QJsonObject pull = lastFields(u"PullVideoAttemptData.ashx"_s);
        // Nothing has been pulled on this device yet, so the pull asks from 0. Pushing its own
        // attempts does not change that.
        QCOMPARE(pull.value(u"lastSeenId").toString(), u"0"_s);
        QCOMPARE(pull.value(u"videoCategoryId").toString(), QString::number(volumeId()));
        QCOMPARE(pull.value(u"password").toString(), u"<password ok>"_s);
        // Kept in whole seconds: 1798113600 still fits in a signed 32-bit int, while the
        // milliseconds would not.
        QCOMPARE(app().currentUser()->lastSyncDate(), int(NOW_MS / 1000));
        // The two it held at the start and the two just pushed.
        QCOMPARE(service->attempts().size(), 4);
    }

    void severalVideoAttemptsOfOneClipLeaveItsLatest()
    {
        const qint64 day = NOW_MS / 1000 - 86400;
        // The latest attempt is decided by date, not by id or order of arrival. The dates are day,
        // day + 7200 and day + 60, and the local one is day + 3600, so id 2 with score 5 has to
        // win although id 3 is the highest.
        QVERIFY(startService({{ACCOUNT_ID, OTHER_DEVICE, 1, clip(0), 2, u"20.5"_s, false, day},
                              {ACCOUNT_ID, OTHER_DEVICE, 2, clip(0), 5, u"11,12.25"_s, false, day + 7200},
                              {ACCOUNT_ID, OTHER_DEVICE, 3, clip(0), 1, u"9"_s, false, day + 60}}));
        startApp();
        logIn();
        makeAttempt(0, 3, u"13.4"_s, day + 3600);
        QCOMPARE(sync(), Outcome::Success);

        DALResult<DAL::Rows> summary = app().dal().getUserVideo(app().currentUser()->id(), clip(0));
        QVERIFY(summary);
        QCOMPARE(summary->first().value(u"lastScore"_s).toInt(), 5);
        QCOMPARE(summary->first().value(u"lastClicks"_s).toString(), u"11,12.25"_s);
        // The catalogue shows it too, without another read.
        QCOMPARE(AppUtils::getVideoGroupForCurrentVolume()->videoLinks.at(0)->testModeVideo->lastScore, 5);

        // Next time: nothing to push, and only what is newer than the highest id held.
        const int highest =
            app().dal().getHighestVideoAttemptRemoteIdForUserId(app().currentUser()->id()).value();
        const QString before = storedAttempts();
        service->clearRequests();
        QCOMPARE(sync(), Outcome::Success);
        // The pulled rows must not be sent back to the service: with nothing made since, there is
        // no push request at all.
        QCOMPARE(handlersRequested(), QStringList{u"PullVideoAttemptData.ashx"_s});
        QCOMPARE(lastFields(u"PullVideoAttemptData.ashx"_s).value(u"lastSeenId").toString(),
                 QString::number(highest));
        QCOMPARE(storedAttempts(), before);
    }

    void failureKeepsOnlyWhatWasCommitted_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        // Whether the local attempt counts as sent after the failed sync. The push comes first, so
        // a failing push leaves it unsent, while a failing pull comes after the mark has been
        // committed.
        QTest::addColumn<bool>("markedSent");
        const QString push = u"PushVideoAttemptData.ashx"_s;
        const QString pull = u"PullVideoAttemptData.ashx"_s;
        const auto status = [](int code) { return QJsonObject{{u"status"_s, code}}; };
        QTest::newRow("push 503") << fault(push, u"status"_s, status(503)) << false;
        QTest::newRow("push 302") << fault(push, u"status"_s, status(302)) << false;
        QTest::newRow("push dropped before answering") << fault(push, u"close-before"_s) << false;
        // The service has the attempt here, but the app cannot know it. It stays unsent and goes
        // again, and the service still has to end with one copy.
        QTest::newRow("push stored, answer lost") << fault(push, u"close-after-handler"_s) << false;
        QTest::newRow("pull 404") << fault(pull, u"status"_s, status(404)) << true;
        QTest::newRow("pull 500") << fault(pull, u"status"_s, status(500)) << true;
        QTest::newRow("pull dropped mid-body")
            << fault(pull, u"close-after-bytes"_s, {{u"bytes"_s, 40}}) << true;
        QTest::newRow("pull not JSON") << fault(pull, u"not-json"_s) << true;
        // This body is valid JSON but not the array a pull has to answer with, so it tests the
        // shape and not the parser.
        QTest::newRow("pull an object") << fault(pull, u"body"_s, {{u"body"_s, u"{}"_s}}) << true;
    }
    void failureKeepsOnlyWhatWasCommitted()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(bool, markedSent);
        QVERIFY(
            startService({{ACCOUNT_ID, OTHER_DEVICE, 1, clip(0), 4, u"20.5"_s, false, NOW_MS / 1000 - 60}}));
        startApp();
        logIn();
        makeAttempt(2, 3, u"13.4"_s);
        const int lastSync = app().currentUser()->lastSyncDate();
        QVERIFY(service->addFault(rule));

        QCOMPARE(sync(), Outcome::Failure);
        QCOMPARE(app().currentUser()->lastSyncDate(), lastSync);
        // One row is expected, the local attempt with remote id -1. The service's own attempt must
        // be missing in every case, even where part of the answer arrived.
        QCOMPARE(storedAttempts(),
                 QString::number(clip(2)) + u"|3|13.4|-1|"_s + (markedSent ? u"1"_s : u"0"_s));

        // A clean run afterwards mends it: each attempt once on either side.
        QCOMPARE(sync(), Outcome::Success);
        // One attempt from the other device and one from here. Nothing cleared the fault in
        // between, so the failed sync has used it up.
        QCOMPARE(service->attempts().size(), 2);
        QCOMPARE(app().dal().getVideosToUploadToServerForUser(app().currentUser()->id())->size(), 0);
        QCOMPARE(storedAttempts().count(u'\n'), 1);
    }

    void timeOutIsAFailure()
    {
        QVERIFY(startService());
        startApp();
        logIn();
        WebClient::Settings settings = trusting();
        // One second against an answer held back for three, so the client gives up first. The
        // limit is lowered after logging in, so the device id request still has its usual time.
        settings.timeoutMs = 1000;
        app().setWebClientSettings(settings);
        QVERIFY(service->addFault(fault(u"PullVideoAttemptData.ashx"_s, u"delay"_s, {{u"delayMs"_s, 3000}})));
        QCOMPARE(sync(), Outcome::Failure);
        QCOMPARE(app().currentUser()->lastSyncDate(), 0);
    }

    void unknownCertificateAuthorityIsAFailure()
    {
        QVERIFY(startService());
        startApp();
        logIn();
        // Taken away only after logging in, because the device id has to come from the service
        // over an accepted connection.
        app().setWebClientSettings(WebClient::Settings());
        QCOMPARE(sync(), Outcome::Failure);
    }

    void hugeAnswerIsAFailure()
    {
        QList<ServiceAttempt> many;
        // Forty entries pass 1024 bytes once each takes 26, and the quoted key testModeVideoId
        // alone takes 17. The limit already holds during the login, whose answer is just a short
        // id.
        for (int i = 1; i <= 40; ++i)
            many.append(
                {ACCOUNT_ID, OTHER_DEVICE, i, clip(i % 10), 1, u"1,2,3"_s, false, NOW_MS / 1000 - 60});
        QVERIFY(startService(many));
        WebClient::Settings settings = trusting();
        settings.maxAnswerBytes = 1024;
        startApp(settings);
        logIn();
        QCOMPARE(sync(), Outcome::Failure);
        QVERIFY(storedAttempts().isEmpty());
    }

    void databaseErrorKeepsTheBatchesCommittedAndTheirSummaries()
    {
        QList<ServiceAttempt> many;
        // The clicks text repeats the id, which lets the trigger below pick out one attempt, and
        // the dates rise with the id. The clips repeat every ten, so clip 0 gets ids 10, 20 and so
        // on.
        for (int i = 1; i <= 250; ++i)
            many.append({ACCOUNT_ID, OTHER_DEVICE, i, clip(i % 10), i % 6, u"%1"_s.arg(i), false,
                         NOW_MS / 1000 - 10000 + i});
        QVERIFY(startService(many));
        startApp();
        logIn();
        {
            // The inner block closes this connection before the sync starts. The trigger refuses
            // the attempt with id 230, in the middle of the answer, and so undoes the batch it is
            // in.
            SideConnection side(store->databasePath());
            QCOMPARE(
                side.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON userVideoAttempts WHEN NEW.clicks = '230' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s),
                QString());
        }
        QCOMPARE(sync(), Outcome::Failure);
        // Exactly one batch must be left, so id 230 has to fall into the second. That holds for a
        // batch size from 115 to 229; with a size outside that range the number in the trigger has
        // to change too.
        QCOMPARE(storedAttempts().count(u'\n') + 1, AttemptSync::PULL_BATCH_SIZE);
        // The clips of the committed batch show their latest attempt.
        DALResult<DAL::Rows> summary = app().dal().getUserVideo(app().currentUser()->id(), clip(0));
        QVERIFY(summary->first().value(u"lastAttemptDate"_s).toInt() > 0);

        // The highest id seen moves only once the whole answer is stored: the next pull asks again
        // from the start, and what was committed is not stored twice.
        SideConnection(store->databasePath()).exec(u"DROP TRIGGER refuse"_s);
        QCOMPARE(app().dal().getHighestVideoAttemptRemoteIdForUserId(app().currentUser()->id()).value(), 0);
        service->clearRequests();
        QCOMPARE(sync(), Outcome::Success);
        QCOMPARE(lastFields(u"PullVideoAttemptData.ashx"_s).value(u"lastSeenId").toString(), u"0"_s);
        // The second pull brings all 250 again, including those already committed, and the count
        // shows that these were recognised.
        QCOMPARE(storedAttempts().count(u'\n') + 1, 250);
        QCOMPARE(app().dal().getHighestVideoAttemptRemoteIdForUserId(app().currentUser()->id()).value(), 250);
    }

    // Each way a real service may be less kind, alone and all at once: what was made here and what
    // came from elsewhere are each held once, the highest id seen moves past what could not be
    // stored, and syncing again adds nothing.
    void lessKindServiceStoresEachAttemptOnce_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        for (const QString &name : lessKind().keys())
            QTest::newRow(qPrintable(name)) << QJsonObject{{name, true}};
        QTest::newRow("all of them") << lessKind();
    }
    void lessKindServiceStoresEachAttemptOnce()
    {
        QFETCH(QJsonObject, switches);
        const qint64 day = NOW_MS / 1000 - 86400;
        // One of the volume, one of another volume's clip: the service ignoring the category sends it.
        const int otherVolumeClip = catalogue.at(1)->videoLinks.at(0)->testModeVideo->id;
        QVERIFY(startService({{ACCOUNT_ID, OTHER_DEVICE, 1, clip(3), 2, u"20.5"_s, false, day},
                              {ACCOUNT_ID, OTHER_DEVICE, 2, otherVolumeClip, 5, u"7"_s, false, day}}));
        QVERIFY(service->setSwitches(switches));
        startApp();
        logIn();
        makeAttempt(0, 3, u"13.4"_s, day + 3600);
        makeAttempt(1, 4, u"1.5,2"_s, day + 3600);
        // The answer to the push is lost, so the same attempts go again.
        QVERIFY(service->addFault(fault(u"PushVideoAttemptData.ashx"_s, u"close-after-handler"_s)));
        // The lost answer stops the first sync at its push, so the second sends the same attempts
        // again. With repeatPushes the service may then hold them twice under different ids, and
        // echoOwnPushes can send such copies back.
        QCOMPARE(sync(), Outcome::Failure);
        QCOMPARE(sync(), Outcome::Success);
        const QString once = storedAttempts();
        for (int again = 0; again < 2; ++again)
            QCOMPARE(sync(), Outcome::Success);
        QCOMPARE(storedAttempts(), once);

        SideConnection side(store->databasePath());
        // Counts groups of rows that agree in clip, date, score, clicks and the cheated flag. The
        // remote id is left out on purpose, since two copies on the service differ in it.
        QCOMPARE(side.dump(u"SELECT count(*) FROM (SELECT 1 FROM userVideoAttempts GROUP BY userVideoId, "
                           "attemptDate, score, clicks, hasCheated HAVING count(*) > 1)"_s),
                 u"0"_s);
        QStringList clicks = side.dump(u"SELECT clicks FROM userVideoAttempts"_s).split(u'\n');
        // Sorted as text, because the order of the rows depends on the switches. "1.5,2" comes
        // before "13.4", as a full stop sorts before a digit.
        clicks.sort();
        const bool otherVolume = switches.contains(u"ignoreCategory"_s);
        QCOMPARE(clicks, otherVolume ? (QStringList{u"1.5,2"_s, u"13.4"_s, u"20.5"_s, u"7"_s})
                                     : (QStringList{u"1.5,2"_s, u"13.4"_s, u"20.5"_s}));
        // An attempt whose clip has no entry for this user must not be filed under the placeholder
        // id -1.
        QCOMPARE(side.dump(u"SELECT count(*) FROM userVideoAttempts WHERE userVideoId = -1"_s), u"0"_s);
        // Past every attempt it was sent, whatever it made of them.
        const bool echo = switches.contains(u"echoOwnPushes"_s);
        int highest = 0;
        for (const QJsonValue &attempt : service->attempts()) {
            const QJsonObject held = attempt.toObject();
            const bool own = held.value(u"deviceId").toInt() == app().currentUser()->userDeviceId();
            const bool ofVolume = held.value(u"testModeVideoId").toInt() != otherVolumeClip;
            // Works out which attempts the service would send: its own device's when it echoes,
            // the other volume's when it ignores the category. With repeatPushes alone that leaves
            // id 1, with ignoreCategory alone id 2.
            if ((echo || !own) && (otherVolume || ofVolume))
                highest = std::max(highest, held.value(u"id").toInt());
        }
        QCOMPARE(app().dal().getHighestVideoAttemptRemoteIdForUserId(app().currentUser()->id()).value(),
                 highest);
    }

    void malformedEntryIsSkippedAndTheRestStored()
    {
        QVERIFY(startService());
        startApp();
        logIn();
        // Of the three entries one is good, one has null for its clicks and one has the id 0. A
        // single arg call fills in all three places marked %1.
        QVERIFY(service->addFault(fault(
            u"PullVideoAttemptData.ashx"_s, u"body"_s,
            {{u"body"_s,
              uR"([{"id":7,"testModeVideoId":%1,"score":2,"clicks":"4.5","hasCheated":false,"attemptDate":100},
                             {"id":9,"testModeVideoId":%1,"score":1,"clicks":null,"hasCheated":false,"attemptDate":100},
                             {"id":0,"testModeVideoId":%1,"score":1,"clicks":"","hasCheated":false,"attemptDate":100}])"_s
                  .arg(clip(0))}})));
        QCOMPARE(sync(), Outcome::Success);
        // The pulled row has remote id 7 but its uploaded flag stays 0, so that flag alone does
        // not tell what still has to be sent.
        QCOMPARE(storedAttempts(), QString::number(clip(0)) + u"|2|4.5|7|0"_s);
        // The next pull asks past the entry that could not be stored.
        service->clearRequests();
        QCOMPARE(sync(), Outcome::Success);
        QCOMPARE(lastFields(u"PullVideoAttemptData.ashx"_s).value(u"lastSeenId").toString(), u"9"_s);
    }

    // Attempts made offline for a long while go in several pushes, each within the bounds, each
    // marked sent once it has gone; a failed push leaves the ones before it sent.
    void manyUnsentAttemptsGoInBoundedPushes()
    {
        QVERIFY(startService());
        startApp();
        logIn();
        // Long tap lists, so that the size bound cuts too, not only the count.
        const QString taps = QStringList(700, u"12.345"_s).join(u',');
        // The 700 taps with their commas make 4900 characters, and 6300 once each comma is escaped
        // as %2C. The number at the end makes every list different, so none can pass for a repeat
        // of another.
        for (int i = 0; i < 450; ++i)
            makeAttempt(i % 10, i % 6, taps + u',' + QString::number(i), NOW_MS / 1000 - 5000 + i);
        service->clearRequests();
        // The skip lets the first push through and fails the second, so that there is one batch to
        // keep and one to send again.
        QVERIFY(service->addFault(fault(u"PushVideoAttemptData.ashx"_s, u"status"_s, {{u"skip"_s, 1}})));
        QCOMPARE(sync(), Outcome::Failure);
        // All attempts less those still waiting are the ones marked sent. The service must hold
        // just as many, so the mark and the delivery agree.
        const int sentFirst =
            450 - int(app().dal().getVideosToUploadToServerForUser(app().currentUser()->id())->size());
        QVERIFY2(sentFirst > 0 && sentFirst <= 200, qPrintable(QString::number(sentFirst)));
        QCOMPARE(int(service->attempts().size()), sentFirst);

        QCOMPARE(sync(), Outcome::Success);
        QCOMPARE(int(service->attempts().size()), 450);
        QCOMPARE(app().dal().getVideosToUploadToServerForUser(app().currentUser()->id())->size(), 0);
        // The log was not cleared between the two syncs, so these counts take in the good push,
        // the failed one and all that followed.
        int pushes = 0;
        qsizetype largest = 0;
        for (const QJsonValue &request : service->requests()) {
            if (request[u"handler"_s].toString() != u"PushVideoAttemptData.ashx"_s)
                continue;
            ++pushes;
            // The log holds decoded fields, so the form is put together and encoded again to
            // measure it against the bound.
            WebFormFields fields;
            const QJsonObject sent = request[u"fields"_s].toObject();
            for (auto it = sent.begin(); it != sent.end(); ++it)
                fields.append({it.key(), it.value().toString()});
            const qsizetype count =
                QJsonDocument::fromJson(sent.value(u"attemptsJson").toString().toUtf8()).array().size();
            QVERIFY2(count >= 1 && count <= WebServiceProtocol::MAX_PUSH_ATTEMPTS,
                     qPrintable(QString::number(count)));
            largest = std::max(largest, count);
            QVERIFY(WebClient::encodeForm(fields).size() <= WebServiceProtocol::MAX_PUSH_FORM_BYTES);
        }
        // About 6 KiB an attempt: the size cuts each push below 200 attempts, so the first sync's
        // good push and its failed one, then at least two for the rest.
        QVERIFY2(pushes >= 4, qPrintable(QString::number(pushes)));
        QVERIFY2(largest < WebServiceProtocol::MAX_PUSH_ATTEMPTS, qPrintable(QString::number(largest)));
    }

    void deviceIdAllocation_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<int>("expected"); // -1: the error callback
        QTest::newRow("57") << fault(u"CreateUserDevice.ashx"_s, u"body"_s, {{u"body"_s, u"57"_s}}) << 57;
        QTest::newRow("no digits") << fault(u"CreateUserDevice.ashx"_s, u"body"_s, {{u"body"_s, u"OK"_s}})
                                   << -1;
        QTest::newRow("zero") << fault(u"CreateUserDevice.ashx"_s, u"body"_s, {{u"body"_s, u"0"_s}}) << -1;
        QTest::newRow("status 300") << fault(u"CreateUserDevice.ashx"_s, u"status"_s, {{u"status"_s, 300}})
                                    << -1;
        QTest::newRow("dropped") << fault(u"CreateUserDevice.ashx"_s, u"close-before"_s) << -1;
    }
    void deviceIdAllocation()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(int, expected);
        QVERIFY(startService());
        startApp();
        // Logs in step by step, as logIn() insists on a successful allocation and most rows here
        // expect a failure.
        app().setUsername(USERNAME);
        app().setPassword(PASSWORD);
        QVERIFY(app().loginWithServerDetails({ACCOUNT_ID, u"Anna"_s, u"Smith"_s, u"Car"_s}));
        QVERIFY(service->addFault(rule));
        Outcome outcome = Outcome::None;
        app().ensureUserDeviceIdHasBeenAllocated([&] { outcome = Outcome::Success; },
                                                 [&] { outcome = Outcome::Failure; });
        QTRY_VERIFY_WITH_TIMEOUT(outcome != Outcome::None, SYNC_LIMIT_MS);
        QCOMPARE(outcome, expected > 0 ? Outcome::Success : Outcome::Failure);
        const QJsonObject fields = lastFields(u"CreateUserDevice.ashx"_s);
        QCOMPARE(fields.value(u"userId").toString(), QString::number(ACCOUNT_ID));
        // Until the service has given an id the device sends -1, and a failed allocation has to
        // leave -1 stored as well.
        QCOMPARE(fields.value(u"userDeviceId").toString(), u"-1"_s);
        QCOMPARE(fields.value(u"t").toString(), QString::number(NOW_MS));
        // Stored before the callback ran, and read back as stored.
        QCOMPARE(User2::getByRemoteID(ACCOUNT_ID).value()->userDeviceId(), expected);

        // Once held, no request goes out and success comes at once.
        if (expected > 0) {
            service->clearRequests();
            // No wait follows: with an id already held the callback has to run before the call
            // returns.
            outcome = Outcome::None;
            app().ensureUserDeviceIdHasBeenAllocated([&] { outcome = Outcome::Success; }, {});
            QCOMPARE(outcome, Outcome::Success);
            QVERIFY(service->requests().isEmpty());
        }
    }

    void loginKeepsTheStoredAccountAndSealsTheNewPassword()
    {
        QVERIFY(startService());
        startApp();
        logIn();
        const int id = app().currentUser()->id();
        const int device = app().currentUser()->userDeviceId();
        store->restart();
        // Differs from the stored name in case alone, and the details below differ in every text.
        // The remote id decides which account it is, so the stored row, its device id and its name
        // have to stay as they were.
        app().setUsername(u"ANNA"_s);
        app().setPassword(u"changed"_s);
        QVERIFY(app().loginWithServerDetails({ACCOUNT_ID, u"Other"_s, u"Name"_s, u"Bike"_s}));
        User2 *user = app().currentUser();
        QCOMPARE(user->id(), id);
        QCOMPARE(user->userDeviceId(), device);
        QCOMPARE(user->username(), USERNAME);
        QCOMPARE(user->testGroupDescription(), u"Car"_s);
        // The stored password must not be the plain text, yet unsealing it has to give the new
        // one: the password is the one thing this login replaces.
        QVERIFY(user->password() != u"changed"_s);
        QCOMPARE(app().dal().unsealPassword(user->password()).value(), u"changed"_s);
        QVERIFY(app().syncEnabled() && app().syncOnLogin());
        // An id of 0 or less is no account.
        QVERIFY(!app().loginWithServerDetails({0, u"A"_s, u"B"_s, u"Car"_s}));
    }

    // Two devices of one account, attempts on either and syncs that fail at random points, against
    // our service and against one as unkind as a real one may be; after a clean round each side
    // holds every attempt exactly once, and syncing again adds nothing. HP_SYNC_SEED and
    // HP_SYNC_ROUNDS replay or lengthen it.
    void twoDevicesConvergeWhateverFails_data()
    {
        QTest::addColumn<QJsonObject>("switches");
        QTest::newRow("our service") << QJsonObject{};
        QTest::newRow("a less kind service") << lessKind();
    }
    void twoDevicesConvergeWhateverFails()
    {
        QFETCH(QJsonObject, switches);
        bool seeded = false;
        const quint32 seed = quint32(qEnvironmentVariableIntValue("HP_SYNC_SEED", &seeded));
        // The fixed default makes ordinary runs repeat the same sequence. A variable that is unset
        // or not a number leaves seeded false, and a round count of 0 or less falls back to 12.
        const quint32 usedSeed = seeded ? seed : 20261223u;
        bool lengthened = false;
        const int rounds = qEnvironmentVariableIntValue("HP_SYNC_ROUNDS", &lengthened);
        const int roundCount = lengthened && rounds > 0 ? rounds : 12;
        QRandomGenerator random(usedSeed);
        // Added to the failure messages, so that a failing run names the seed that replays it.
        const QByteArray context = "seed " + QByteArray::number(usedSeed);

        QVERIFY(startService());
        QVERIFY(service->setSwitches(switches));
        // Each device is its own private folder; one application object at a time, made anew for
        // each turn.
        store->app.reset();
        std::unique_ptr<StoreFixture> devices[2] = {std::make_unique<StoreFixture>(),
                                                    std::make_unique<StoreFixture>()};
        for (auto &device : devices)
            device->app.reset();
        // Swaps the device's folder into store, so that app() and the helpers work on it, while
        // the idle fixture waits in its slot. Each use has to be followed by leave with the same
        // index, or the folders change places.
        const auto use = [&](int device) {
            store.swap(devices[device]);
            startApp();
            app().setUsername(USERNAME);
            app().setPassword(PASSWORD);
            QVERIFY2(app().loginWithServerDetails({ACCOUNT_ID, u"Anna"_s, u"Smith"_s, u"Car"_s}), context);
            bool allocated = false;
            // Asks until an id is there. A device that already has one gets success without a
            // request, so later turns pass straight through.
            while (!allocated) {
                Outcome outcome = Outcome::None;
                app().ensureUserDeviceIdHasBeenAllocated([&] { outcome = Outcome::Success; },
                                                         [&] { outcome = Outcome::Failure; });
                QTRY_VERIFY_WITH_TIMEOUT(outcome != Outcome::None, SYNC_LIMIT_MS);
                allocated = outcome == Outcome::Success;
            }
        };
        const auto leave = [&](int device) {
            store->app.reset();
            store.swap(devices[device]);
        };

        const QStringList actions{u"status"_s, u"close-before"_s, u"close-after-handler"_s,
                                  u"close-after-bytes"_s, u"not-json"_s};
        // Counts over both devices and becomes the clicks text, which makes every attempt unique.
        // The number of different texts at the end is then the number of attempts made.
        int made = 0;
        for (int round = 0; round < roundCount; ++round) {
            // The draws follow one fixed order. Adding or removing one changes everything after
            // it, and a seed noted earlier then replays a different run.
            const int device = int(random.bounded(2));
            use(device);
            // A check that fails inside use leaves only that lambda, so the test has to stop by
            // itself here.
            if (QTest::currentTestFailed())
                return;
            for (int i = int(random.bounded(4)); i > 0; --i)
                makeAttempt(int(random.bounded(10)), int(random.bounded(6)), u"%1"_s.arg(++made));
            const bool faulty = random.bounded(3) != 0;
            if (faulty) {
                const QString handler =
                    random.bounded(2) ? u"PushVideoAttemptData.ashx"_s : u"PullVideoAttemptData.ashx"_s;
                QJsonObject rule = fault(handler, actions.at(int(random.bounded(actions.size()))));
                // Both arguments go in whichever action was drawn: 500 serves the status action,
                // and a cut after 0 to 199 bytes serves close-after-bytes.
                rule.insert(u"status"_s, 500);
                rule.insert(u"bytes"_s, int(random.bounded(200)));
                QVERIFY2(service->addFault(rule), context);
            }
            const Outcome outcome = sync();
            // Success is allowed even in a faulty round: a push fault does not fire when the
            // device has nothing to send. What must not happen is no report or two.
            QVERIFY2(outcome != Outcome::None, context);
            // Removes a fault that was not reached, which would otherwise strike in a later round
            // or in the clean ones.
            service->clearFaults();
            leave(device);
        }
        // Clean rounds: each device sends what it has left, then each takes what the other sent.
        for (int device : {0, 1, 0, 1}) {
            // After the first pass device 1 has everything, but device 0 lacks what device 1 has
            // just sent. The second pass brings it.
            use(device);
            QCOMPARE(sync(), Outcome::Success);
            leave(device);
        }

        // The service holds each attempt (our service once; one that stores repeats maybe more
        // often); each device holds all of them, once, and another sync adds no row.
        const QJsonArray held = service->attempts();
        QStringList serviceClicks;
        for (const QJsonValue &attempt : held)
            serviceClicks.append(attempt.toObject().value(u"clicks").toString());
        serviceClicks.sort();
        if (switches.isEmpty())
            QCOMPARE(held.size(), made);
        // A service that stores repeats may hold a text more than once, so the count of attempts
        // is compared after the repeats are dropped.
        serviceClicks.removeDuplicates();
        QCOMPARE(serviceClicks.size(), made);
        for (int device : {0, 1}) {
            const QString rows = u"SELECT * FROM userVideoAttempts ORDER BY id"_s;
            const QString before = SideConnection(devices[device]->databasePath()).dump(rows);
            use(device);
            QCOMPARE(sync(), Outcome::Success);
            leave(device);
            SideConnection side(devices[device]->databasePath());
            // With no rows the dump is empty, and skipping empty parts keeps that from being taken
            // for one attempt.
            QStringList clicks =
                side.dump(u"SELECT clicks FROM userVideoAttempts"_s).split(u'\n', Qt::SkipEmptyParts);
            clicks.sort();
            QVERIFY2(clicks == serviceClicks, context + " device " + QByteArray::number(device));
            QCOMPARE(side.dump(u"SELECT count(*) FROM userVideoAttempts"_s), QString::number(made));
            // Compares every column, ids included, so a row that was deleted and stored again, or
            // merely changed, is noticed although the count stays the same.
            QVERIFY2(side.dump(rows) == before, context + " device " + QByteArray::number(device));
        }
    }
};

QTEST_MAIN(TestAttemptSync)
#include "tst_attemptsync.moc"
