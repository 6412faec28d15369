/*
 * Drives the login screens from the start screen to the study tabs, against a service running on
 * loopback. Each test builds a LoginFixture with the accounts the service should know, calls
 * start(), and logs in through the views; the login then runs on in the event loop, so results are
 * awaited with QTRY macros or a signal spy. Faults added to the service before the login replace
 * chosen answers. The outcome is read from the active view, the alert, the current user, the
 * requests the service recorded and the stored users.
 */
#include "ServiceFixture.h"
#include "StartScreensFixture.h"
#include "WarningCollector.h"

#include "classes/objects/User2.h"
#include "platform/BuildSettings.h"
#include "views/HelpView.h"
#include "views/private_zone/LZHomeView.h"
#include "views/public_zone/HomeView.h"
#include "views/public_zone/LoginChooseAccountView.h"
#include "views/public_zone/LoginView.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;

const QString PASSWORD = u"correct horse"_s;

// Accounts made with the default user name share both name and password, so one login matches them
// all. Two of them are what brings up the chooser.
ServiceAccount account(qint64 id, const QString &type, const QString &username = u"sam"_s)
{
    return {id, username, PASSWORD, u"Sam"_s, u"Learner"_s, type};
}

ServiceFixture::Options optionsWith(QList<ServiceAccount> accounts)
{
    ServiceFixture::Options options;
    options.accounts = std::move(accounts);
    return options;
}

// The login screens on a simulated phone, against the stand-in service on loopback.
class LoginFixture
{
public:
    // Only stores the choices; nothing runs until start() is called, and screens stays null until
    // then.
    explicit LoginFixture(QList<ServiceAccount> accounts, const char *device = "android-phone")
        : service(optionsWith(std::move(accounts))), m_device(QString::fromLatin1(device))
    {}

    bool start()
    {
        // The service has to be up before useService() passes its URLs on, and the screens have to
        // exist before app() can be used. On false, screens is still null, so a test must stop
        // there and report the service's error string.
        if (!service.start())
            return false;
        screens = std::make_unique<StartScreensFixture>(SimulatedDevice::profileNamed(m_device));
        useService();
        return true;
    }
    void restart()
    {
        // The URLs and the CA file are handed over again after the restart, before the next login
        // sends a request. The service is left as it is: running, or stopped if the test stopped
        // it.
        screens->restart();
        useService();
    }

    App &app() { return screens->app(); }
    QString shown() const
    {
        // Uses the class name from the meta-object, so tests compare with the exact view class.
        // With no active view the result is an empty string.
        const View *view = screens->activeView();
        return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
    }
    QString alert() { return screens->alertMessage(); }

    LoginView *openLogin()
    {
        // An alert left by an earlier attempt is closed first. The start screen must be the active
        // view, otherwise the result is null. The flush lets the navigation finish before the
        // login view is looked up.
        app().closeAllPopups();
        auto *home = screens->activeViewAs<HomeView>();
        if (!home)
            return nullptr;
        home->loginWithVelkAccount();
        StartScreensFixture::flush();
        return screens->activeViewAs<LoginView>();
    }
    // Types the details and presses the login button.
    LoginView *login(const QString &username, const QString &password, bool remember = false)
    {
        LoginView *view = openLogin();
        if (!view)
            return nullptr;
        view->setUsername(username);
        view->setPassword(password);
        view->setRememberUsername(remember);
        // This only starts the login. The view is returned while the accounts request is still
        // under way, so callers have to wait for the outcome.
        view->login();
        return view;
    }
    // The study tabs have come up and their first synchronisation has ended.
    bool enteredAndSynchronised()
    {
        // All three conditions are needed: the study tabs can be showing while the busy indicator
        // is still up, and an alert means that something failed. A login that ends in an alert
        // therefore never satisfies this, and the wait times out.
        return shown() == u"LZHomeView"_s && !app().busyIndicatorPopup() && alert().isEmpty();
    }
    QStringList handlersAsked()
    {
        // Keeps the order in which the service lists its requests, so tests can check the sequence
        // as well as which handlers were called.
        QStringList handlers;
        for (const QJsonValue request : service.requests())
            handlers.append(request[u"handler"].toString());
        return handlers;
    }
    QString usersStored()
    {
        // The working database is made at the first use of the store.
        if (!QFile::exists(screens->store->databasePath()))
            return {};
        // Reads through a connection of its own, beside the one the application uses. A row comes
        // out with its columns joined by bars, such as 101|sam|1|Car: remote id, user name, device
        // id, type. No rows give an empty string, the same as no database.
        return SideConnection(screens->store->databasePath())
            .dump(u"SELECT remoteId, username, userDeviceId, testGroupDescription FROM users ORDER BY id"_s);
    }

    // Declared before screens, so it is destroyed after it: the application goes while the service
    // object still exists.
    ServiceFixture service;
    std::unique_ptr<StartScreensFixture> screens;

private:
    void useService()
    {
        app().setServiceBaseUrls(service.webServiceBaseUrl(), service.videoServiceBaseUrl());
        WebClient::Settings settings;
        // The CA file goes to the web client together with the URLs, since the client has to
        // accept the certificate of the loopback service.
        settings.extraCaFile = ServiceFixture::caFile();
        app().setWebClientSettings(settings);
    }

    QString m_device;
};

// Writes each row as type:id. An item holds either an account record or a User2 object, and the
// remote id is used for both, so choosers opened online and offline can be compared with the same
// strings. The order is the one on screen.
QStringList rowsOf(const LoginChooseAccountView *chooser)
{
    QStringList rows;
    for (const LoginChooseAccountItem &item : chooser->items()) {
        const auto *record = std::get_if<AccountRecord>(&item.user);
        rows.append(
            u"%1:%2"_s.arg(item.name).arg(record ? record->id : std::get<User2Ptr>(item.user)->remoteId()));
    }
    return rows;
}
} // namespace

// The login screens against the stand-in service: one account, several, none, failed answers,
// the device id request, the remembered user name and the offline login.
class TestLoginView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sends the standard paths to Qt's test locations, away from the user's own files, so it
        // has to come before the first use of settings or database.
        QStandardPaths::setTestModeEnabled(true);
        // The settings record needs a name to be kept under.
        QCoreApplication::setOrganizationName(u"HazardPerceptionTest"_s);
        QCoreApplication::setApplicationName(u"tst_loginview"_s);
        WarningCollector::install();
    }
    // Each test, and each data row, starts with no warnings, so a check on them sees only its own.
    void init() { WarningCollector::warnings().clear(); }
    // Runs after the test function has returned and its fixture is gone, and handles the events
    // still queued so that they do not reach the next test.
    void cleanup() { StartScreensFixture::flush(); }

    void screensAndTheirControls()
    {
        // No login is sent in this test, so the service needs no accounts.
        LoginFixture login({});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        LoginView *view = login.openLogin();
        QVERIFY(view);
        QCOMPARE(view->title(), u"Login"_s);
        QVERIFY(view->actionBarVisible());
        QVERIFY(!view->tabBarVisible());
        view->showHelp();
        StartScreensFixture::flush();
        auto *help = login.screens->activeViewAs<LoginHelpView>();
        QVERIFY(help);
        QCOMPARE(help->title(), u"Help"_s);
        QVERIFY(!help->tabBarVisible());
        QVERIFY(!help->helpText().isEmpty());
        // Leaving the help must bring back the login screen, not the start screen. The pop takes
        // effect once the events have been handled.
        help->navigator()->popView();
        StartScreensFixture::flush();
        QCOMPARE(login.shown(), u"LoginView"_s);
    }

    void rememberedUserNameAcrossARestart_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("ticked") << true;
        QTest::newRow("not ticked") << false;
    }
    void rememberedUserNameAcrossARestart()
    {
        QFETCH(bool, remember);
        LoginFixture login({account(101, u"Car"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        QVERIFY(login.login(u"sam"_s, PASSWORD, remember));
        // The 30 seconds are an upper limit: the macro handles events and checks again until the
        // condition holds.
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        User2 *user = login.app().currentUser();
        QCOMPARE(user->remoteId(), 101);
        QVERIFY(user->userDeviceId() > 0);
        QVERIFY(login.app().syncEnabled());
        // Only the first two requests are compared, because the synchronisation adds its own after
        // them. The device id is asked for once the account is known.
        QCOMPARE(login.handlersAsked().mid(0, 2),
                 (QStringList{u"GetUserAccounts.ashx"_s, u"CreateUserDevice.ashx"_s}));

        // The password stays in memory: the settings and the database never hold it as typed.
        QDirIterator files(login.screens->settingsFolder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A file that cannot be opened fails the test, so none is passed over without being
            // searched.
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().contains(PASSWORD.toUtf8()));
        }
        QVERIFY(!SideConnection(login.screens->store->databasePath()).everything().contains(PASSWORD));
        // Covers the log as well: no warning raised during the login may quote the password.
        QVERIFY(!WarningCollector::warnings().join(u'\n').contains(PASSWORD));

        login.restart();
        LoginView *view = login.openLogin();
        QVERIFY(view);
        // The tick itself is kept across the restart along with the name. Without it both come
        // back unset, and the password field is empty in either case.
        QCOMPARE(view->rememberUsername(), remember);
        QCOMPARE(view->username(), remember ? u"sam"_s : QString());
        QCOMPARE(view->password(), QString());
    }

    void chooserShowsTheLastAccountOfEachTypeInAFixedOrder_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("rows");
        // Ids follow the position in the list, starting at 1. Bike is 1 and Car is 2, yet Car is
        // shown first, because the rows follow the fixed order Car, Bike, ADI, LGV, PCV.
        QTest::newRow("bike listed first")
            << QStringList{u"Bike"_s, u"Car"_s} << QStringList{u"Car:2"_s, u"Bike:1"_s};
        // Car comes as 1 and again as 3; the later one takes the row, and Car:1 is not shown.
        QTest::newRow("the later of two")
            << QStringList{u"Car"_s, u"Bike"_s, u"Car"_s} << QStringList{u"Car:3"_s, u"Bike:2"_s};
        QTest::newRow("all five, backwards")
            << QStringList{u"PCV"_s, u"LGV"_s, u"ADI"_s, u"Bike"_s, u"Car"_s}
            << QStringList{u"Car:5"_s, u"Bike:4"_s, u"ADI:3"_s, u"LGV:2"_s, u"PCV:1"_s};
        // Types are matched by exact case, so "car" is as unknown as "Van", and only LGV, the
        // second in the list, remains.
        QTest::newRow("unknown types left out")
            << QStringList{u"Van"_s, u"LGV"_s, u"car"_s} << QStringList{u"LGV:2"_s};
        // Two accounts still open the chooser even though neither can be shown, so it comes up
        // without rows.
        QTest::newRow("all unknown") << QStringList{u"Van"_s, u"Tractor"_s} << QStringList{};
    }
    void chooserShowsTheLastAccountOfEachTypeInAFixedOrder()
    {
        QFETCH(QStringList, types);
        QFETCH(QStringList, rows);
        QList<ServiceAccount> accounts;
        for (qsizetype i = 0; i < types.size(); ++i)
            accounts.append(account(i + 1, types.at(i)));
        LoginFixture login(accounts);
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        QVERIFY(login.login(u"sam"_s, PASSWORD, true));
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LoginChooseAccountView"_s, 30000);
        StartScreensFixture::flush();
        auto *chooser = login.screens->activeViewAs<LoginChooseAccountView>();
        QVERIFY(chooser);
        QCOMPARE(chooser->title(), u"Select account type"_s);
        QVERIFY(!chooser->tabBarVisible());
        QVERIFY(!login.app().busyIndicatorPopup());
        QCOMPARE(rowsOf(chooser), rows);
        // The choice to remember the name has already reached the application while the chooser is
        // open, before an account is picked.
        QVERIFY(login.app().rememberUsername());
        if (rows.isEmpty())
            return;

        // Index 0 is the first row on screen, not the first account the service listed: for "bike
        // listed first" it is Car with id 2. The remaining checks make sure the chosen row is the
        // user who gets logged in.
        chooser->chooseAccount(0);
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        QCOMPARE(u"%1:%2"_s.arg(login.app().currentUser()->testGroupDescription())
                     .arg(login.app().currentUser()->remoteId()),
                 rows.first());
        QVERIFY(login.app().currentUser()->userDeviceId() > 0);
    }

    void singleAccountIsUsedDirectly_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("Car") << u"Car"_s;
        QTest::newRow("PCV") << u"PCV"_s;
        // The chooser's list of types does not apply to a lone account, which is used whatever its
        // type.
        QTest::newRow("unknown type") << u"Tractor"_s;
    }
    void singleAccountIsUsedDirectly()
    {
        QFETCH(QString, type);
        // The second account has another user name, so the login matches only id 7 and no chooser
        // opens. If the service matched on the password alone, both would come back.
        LoginFixture login({account(7, type), account(8, u"Car"_s, u"someone else"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        QVERIFY(login.login(u"sam"_s, PASSWORD));
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        QCOMPARE(login.app().currentUser()->remoteId(), 7);
        QCOMPARE(login.app().currentUser()->testGroupDescription(), type);
        QVERIFY(!login.handlersAsked().isEmpty());
    }

    void failedAnswersKeepTheUserOnTheScreen_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // A redirect counts as a failed answer, like a server error or a body that cannot be
        // parsed.
        QTest::newRow("302") << QJsonObject{{u"action"_s, u"status"_s}, {u"status"_s, 302}} << PASSWORD
                             << LoginView::MESSAGE_LOGIN_ERROR;
        QTest::newRow("500") << QJsonObject{{u"action"_s, u"status"_s}, {u"status"_s, 500}} << PASSWORD
                             << LoginView::MESSAGE_LOGIN_ERROR;
        QTest::newRow("not JSON") << QJsonObject{{u"action"_s, u"not-json"_s}} << PASSWORD
                                  << LoginView::MESSAGE_LOGIN_ERROR;
        // An empty fault leaves the service as it is. It answers normally and finds no account for
        // the wrong password, which gives a message of its own.
        QTest::newRow("no account for these details")
            << QJsonObject{} << u"wrong"_s << LoginView::MESSAGE_NO_ACCOUNT;
    }
    void failedAnswersKeepTheUserOnTheScreen()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginFixture login({account(101, u"Car"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        if (!fault.isEmpty()) {
            // Ties the fault to the accounts request, the first one of a login.
            fault.insert(u"handler"_s, u"GetUserAccounts.ashx"_s);
            QVERIFY(login.service.addFault(fault));
        }
        LoginView *view = login.login(u"sam"_s, password);
        QVERIFY(view);
        QVERIFY(view->loggingIn());
        QTRY_COMPARE_WITH_TIMEOUT(login.alert(), message, 30000);
        QVERIFY(!login.app().busyIndicatorPopup());
        QCOMPARE(login.shown(), u"LoginView"_s);
        // The view is ready for another attempt, with name and password still in their fields.
        QVERIFY(!view->loggingIn());
        QCOMPARE(view->username(), u"sam"_s);
        QCOMPARE(view->password(), password);
        // A failed login leaves no user behind and does not go on to ask for a device id, as the
        // single recorded request shows.
        QCOMPARE(login.usersStored(), QString());
        QCOMPARE(login.handlersAsked(), QStringList{u"GetUserAccounts.ashx"_s});
    }

    // Answers of a shape our service never gives, as the service sends them: JSON that lists no
    // account is the no-account message, a body that is not JSON the login error.
    void answersThatListNoAccount_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("object") << QByteArray(R"({"id": 101})") << LoginView::MESSAGE_NO_ACCOUNT;
        QTest::newRow("numbers") << QByteArray("[1, 2]") << LoginView::MESSAGE_NO_ACCOUNT;
        // An id sent as text is not converted, so the entry does not count, although its other
        // fields are complete.
        QTest::newRow("id as text")
            << QByteArray(
                   R"([{"id": "101", "firstName": "S", "lastName": "L", "testGroupDescription": "Car"}])")
            << LoginView::MESSAGE_NO_ACCOUNT;
        QTest::newRow("id zero") << QByteArray(R"([{"id": 0, "testGroupDescription": "Car"}])")
                                 << LoginView::MESSAGE_NO_ACCOUNT;
        // JSON also allows a bare null, number or string as a whole document. These have to parse
        // and then count as a list without accounts, not as a broken answer.
        QTest::newRow("null") << QByteArray("null") << LoginView::MESSAGE_NO_ACCOUNT;
        QTest::newRow("zero") << QByteArray(" 0 ") << LoginView::MESSAGE_NO_ACCOUNT;
        QTest::newRow("a string") << QByteArray(R"("x")") << LoginView::MESSAGE_NO_ACCOUNT;
        QTest::newRow("cut short") << QByteArray(R"([{"id": 101, "firstName": "S")")
                                   << LoginView::MESSAGE_LOGIN_ERROR;
        QTest::newRow("text") << QByteArray("Service temporarily unavailable")
                              << LoginView::MESSAGE_LOGIN_ERROR;
        QTest::newRow("empty") << QByteArray() << LoginView::MESSAGE_LOGIN_ERROR;
        // Each value is valid by itself, but the two together are not one JSON document.
        QTest::newRow("two values") << QByteArray("1, 2") << LoginView::MESSAGE_LOGIN_ERROR;
    }
    void answersThatListNoAccount()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        LoginFixture login({account(101, u"Car"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        // The given body is sent in place of the service's own answer. The account does exist in
        // the service, so the outcome depends on the body alone.
        QVERIFY(login.service.addFault({{u"handler"_s, u"GetUserAccounts.ashx"_s},
                                        {u"action"_s, u"body"_s},
                                        {u"body"_s, QString::fromUtf8(body)}}));
        QVERIFY(login.login(u"sam"_s, PASSWORD));
        QTRY_COMPARE_WITH_TIMEOUT(login.alert(), message, 30000);
        QCOMPARE(login.shown(), u"LoginView"_s);
        QVERIFY(!login.app().currentUser());
        QCOMPARE(login.usersStored(), QString());
    }

    // Only the id makes an account: names and type may be missing, null or of another kind.
    void accountsReadAsLeniently_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // The number sent as the type is read as empty. The 1 in the stored row is the device id,
        // and nothing follows the last bar.
        QTest::newRow("a lone account without names, of a type not in the chooser")
            << QByteArray(R"([{"id": 101, "firstName": null, "testGroupDescription": 1}])") << u"LZHomeView"_s
            << u"101|sam|1|"_s;
        // The second entry is dropped because its id is text. That leaves one account, so the
        // login goes straight in without the chooser.
        QTest::newRow("a valid account beside a broken one")
            << QByteArray(
                   R"([{"id": 101, "firstName": "Sam", "lastName": "Learner", "testGroupDescription": "Car"},
                {"id": "102", "firstName": "Sam", "lastName": "Learner", "testGroupDescription": "Bike"}])")
            << u"LZHomeView"_s << u"101|sam|1|Car"_s;
        // The test ends at the chooser in this case, so the stored column is not compared.
        QTest::newRow("two accounts, one with null names")
            << QByteArray(
                   R"([{"id": 101, "firstName": "Sam", "lastName": "Learner", "testGroupDescription": "Car"},
                {"id": 102, "firstName": null, "lastName": null, "testGroupDescription": "Bike"}])")
            << u"LoginChooseAccountView"_s << QString();
    }
    void accountsReadAsLeniently()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        // The service knows both ids used in the bodies, for the requests that follow the replaced
        // answer.
        LoginFixture login({account(101, u"Car"_s), account(102, u"Bike"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        QVERIFY(login.service.addFault({{u"handler"_s, u"GetUserAccounts.ashx"_s},
                                        {u"action"_s, u"body"_s},
                                        {u"body"_s, QString::fromUtf8(body)}}));
        QVERIFY(login.login(u"sam"_s, PASSWORD));
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), shown, 30000);
        if (shown == u"LoginChooseAccountView"_s) {
            auto *chooser = login.screens->activeViewAs<LoginChooseAccountView>();
            QCOMPARE(rowsOf(chooser), (QStringList{u"Car:101"_s, u"Bike:102"_s}));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        QCOMPARE(login.usersStored(), stored);
    }

    // A service that sends the accounts' names as null: the chooser and the login go on by id.
    void accountsWithNullNamesLogIn()
    {
        LoginFixture login({account(101, u"Car"_s), account(102, u"Bike"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        QVERIFY(login.service.setSwitches({{u"nullNames"_s, true}}));
        QVERIFY(login.login(u"sam"_s, PASSWORD));
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LoginChooseAccountView"_s, 30000);
        auto *chooser = login.screens->activeViewAs<LoginChooseAccountView>();
        QCOMPARE(rowsOf(chooser), (QStringList{u"Car:101"_s, u"Bike:102"_s}));
        chooser->chooseAccount(1);
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        // Row 1 is the Bike account, and its null first name is read as an empty string.
        QCOMPARE(login.app().currentUser()->remoteId(), 102);
        QCOMPARE(login.app().currentUser()->firstName(), QString());
    }

    // The typed password is held for the login's requests only: no property shows it, and it is
    // wiped once the login has ended, but not while the chooser still logs in with it.
    void typedPasswordGoesWhenTheLoginEnds()
    {
        // With no such property in the meta-object, QML and other code that works by property name
        // cannot read the password; only the C++ accessor used below can.
        QCOMPARE(App::staticMetaObject.indexOfProperty("password"), -1);
        LoginFixture login({account(101, u"Car"_s), account(102, u"Bike"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));

        LoginView *view = login.login(u"sam"_s, u"wrong"_s);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(login.alert(), LoginView::MESSAGE_NO_ACCOUNT, 30000);
        QCOMPARE(login.app().password(), QString());

        // The alert of the failed attempt is closed first. The view is still the same one and
        // keeps its user name, so only the password is typed again.
        login.app().closeAllPopups();
        view->setPassword(PASSWORD);
        view->login();
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LoginChooseAccountView"_s, 30000);
        // Choosing an account sends another request that needs the password, so it has to outlive
        // the accounts request.
        QCOMPARE(login.app().password(), PASSWORD);
        // Back to the login screen: the chooser's login has ended.
        login.screens->activeView()->navigator()->popView();
        StartScreensFixture::flush();
        QCOMPARE(login.shown(), u"LoginView"_s);
        QCOMPARE(login.app().password(), QString());

        // Made anew when it shows again, with the fields empty.
        view = login.screens->activeViewAs<LoginView>();
        view->setUsername(u"sam"_s);
        view->setPassword(PASSWORD);
        view->login();
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LoginChooseAccountView"_s, 30000);
        login.screens->activeViewAs<LoginChooseAccountView>()->chooseAccount(0);
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        QCOMPARE(login.app().password(), QString());
        // The synchronisation goes on with the stored, sealed password.
        QVERIFY(login.app().dal().unsealPassword(login.app().currentUser()->password()).value() == PASSWORD);
    }

    void busyUntilTheDeviceIdRequestHasEnded()
    {
        LoginFixture login({account(101, u"Car"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        // The fault is used up by one request: the second login below gets its device id without
        // the fault being removed.
        QVERIFY(login.service.addFault(QJsonObject{
            {u"handler"_s, u"CreateUserDevice.ashx"_s}, {u"action"_s, u"status"_s}, {u"status"_s, 503}}));
        // The spy is set up before the login starts, so the change of user cannot be missed.
        QSignalSpy entered(&login.app(), &App::currentUserChanged);
        LoginView *view = login.login(u"sam"_s, PASSWORD);
        QVERIFY(view);
        // Until the device id request has ended the busy indicator covers the screen and a second
        // press starts nothing. The wait ends where the user is set, before the refusal can arrive.
        QVERIFY(entered.wait(30000));
        QVERIFY(login.app().busyIndicatorPopup());
        view->login();
        QTRY_COMPARE_WITH_TIMEOUT(login.alert(), LoginView::MESSAGE_LOGIN_ERROR, 30000);
        // One request of each kind shows that the second press sent nothing.
        QCOMPARE(login.handlersAsked(), (QStringList{u"GetUserAccounts.ashx"_s, u"CreateUserDevice.ashx"_s}));
        QVERIFY(!login.app().busyIndicatorPopup());
        QCOMPARE(login.shown(), u"LoginView"_s);
        // The account is already the current user when the device id is refused, and -1 marks the
        // id as not yet given. A current user alone therefore does not mean that the login
        // succeeded.
        QCOMPARE(login.app().currentUser()->remoteId(), 101);
        QCOMPARE(login.app().currentUser()->userDeviceId(), -1);
        QVERIFY(!view->loggingIn());

        // The next login asks for the device id again.
        view->login();
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        QVERIFY(login.app().currentUser()->userDeviceId() > 0);
    }

    void chosenRowCanBeChosenAgainAfterAFailedDeviceIdRequest()
    {
        LoginFixture login({account(101, u"Car"_s), account(102, u"Bike"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        QVERIFY(login.service.addFault(
            QJsonObject{{u"handler"_s, u"CreateUserDevice.ashx"_s}, {u"action"_s, u"close-before"_s}}));
        QVERIFY(login.login(u"sam"_s, PASSWORD));
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LoginChooseAccountView"_s, 30000);
        StartScreensFixture::flush();
        auto *chooser = login.screens->activeViewAs<LoginChooseAccountView>();
        QVERIFY(chooser);
        chooser->chooseAccount(1);
        // The selected index marks the row whose login is under way, and goes back to -1 when that
        // login fails, which lets a row be chosen again.
        QCOMPARE(chooser->selectedIndex(), 1);
        QVERIFY(login.app().busyIndicatorPopup());
        // Another row waits for the first to end.
        chooser->chooseAccount(0);
        QTRY_COMPARE_WITH_TIMEOUT(login.alert(), LoginView::MESSAGE_LOGIN_ERROR, 30000);
        QCOMPARE(chooser->selectedIndex(), -1);
        // Still the account of row 1, so the press on row 0 was dropped and not queued for later.
        QCOMPARE(login.app().currentUser()->remoteId(), 102);
        QCOMPARE(login.shown(), u"LoginChooseAccountView"_s);

        chooser->chooseAccount(1);
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
        QCOMPARE(login.app().currentUser()->remoteId(), 102);
        // One request failed and one succeeded; row 0 never sent its own.
        QCOMPARE(login.handlersAsked().count(u"CreateUserDevice.ashx"_s), 2);
    }

    void offlineLogin_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enters");
        QTest::newRow("same password") << PASSWORD << true;
        QTest::newRow("other password") << u"other"_s << false;
    }
    void offlineLogin()
    {
        QFETCH(QString, password);
        QFETCH(bool, enters);
        LoginFixture login({account(101, u"Car"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        // The first login, with the service up, stores the user that the offline login is later
        // checked against.
        QVERIFY(login.login(u"sam"_s, PASSWORD));
        QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);

        // The next run, with the service gone.
        login.service.stop();
        login.restart();
        // Turned off before the login, so that the last check can tell whether the offline path
        // switched it on.
        login.app().setSyncOnLogin(false);
        QVERIFY(login.login(u"sam"_s, password));
        if (!enters) {
            // Online, a wrong password gives the no-account message. Offline the service cannot
            // say so, and the failed request is reported instead.
            QTRY_COMPARE_WITH_TIMEOUT(login.alert(), LoginView::MESSAGE_LOGIN_ERROR, 30000);
            QCOMPARE(login.shown(), u"LoginView"_s);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LZHomeView"_s, 30000);
        QCOMPARE(login.app().currentUser()->remoteId(), 101);
        // The offline path leaves the synchronisation flags as they were.
        QVERIFY(!login.app().syncOnLogin());
    }

    void offlineLoginWithSeveralStoredAccountsOpensTheChooser()
    {
        LoginFixture login({account(101, u"Car"_s), account(102, u"Bike"_s)});
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        // Both accounts have to log in once to be stored. Bike goes first and Car second, so the
        // rows expected below, with Car on top, cannot simply be the order in which they were
        // stored. Logging out leads back to the start screen, which the next login needs.
        for (int row : {1, 0}) {
            QVERIFY(login.login(u"sam"_s, PASSWORD));
            QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LoginChooseAccountView"_s, 30000);
            StartScreensFixture::flush();
            login.screens->activeViewAs<LoginChooseAccountView>()->chooseAccount(row);
            QTRY_VERIFY_WITH_TIMEOUT(login.enteredAndSynchronised(), 30000);
            login.screens->activeViewAs<LZHomeView>()->logout();
            StartScreensFixture::flush();
        }

        login.service.stop();
        QVERIFY(login.login(u"sam"_s, PASSWORD));
        QTRY_COMPARE_WITH_TIMEOUT(login.shown(), u"LoginChooseAccountView"_s, 30000);
        StartScreensFixture::flush();
        auto *chooser = login.screens->activeViewAs<LoginChooseAccountView>();
        // The same rows as online, although they now come from the stored users.
        QCOMPARE(rowsOf(chooser), (QStringList{u"Car:101"_s, u"Bike:102"_s}));
        QVERIFY(!login.app().busyIndicatorPopup());
        chooser->chooseAccount(1);
        QTRY_COMPARE(login.shown(), u"LZHomeView"_s);
        QCOMPARE(login.app().currentUser()->remoteId(), 102);
    }

    void localAccountIsNeverReachedThroughTheLoginScreen()
    {
        LoginFixture login({account(101, u"Car"_s)}, "iphone");
        QVERIFY2(login.start(), qPrintable(login.service.errorString()));
        // On this device profile the application starts with a current user already, the local
        // one, whose remote id is -1.
        QCOMPARE(login.app().currentUser()->remoteId(), -1);
        const QString localPassword = BuildSettings::localUserPassword();
        QVERIFY(login.login(u"local_user"_s, localPassword));
        // Even with the right local password the details go to the service, which knows no such
        // user.
        QTRY_COMPARE_WITH_TIMEOUT(login.alert(), LoginView::MESSAGE_NO_ACCOUNT, 30000);
        QCOMPARE(login.shown(), u"LoginView"_s);

        login.service.stop();
        // The same view still holds the local details. With the service gone the stored users are
        // what is left to search, and the local one must not be accepted from there.
        login.screens->activeViewAs<LoginView>()->login();
        QTRY_COMPARE_WITH_TIMEOUT(login.alert(), LoginView::MESSAGE_LOGIN_ERROR, 30000);
        QCOMPARE(login.shown(), u"LoginView"_s);
        // The study tabs have not come up: the navigator still has its single tab.
        QCOMPARE(login.app().tabbedNavigator()->tabs().size(), 1);
    }
};

// Runs on a QCoreApplication, without a window system, which is enough because the tests call the
// views' methods directly.
QTEST_GUILESS_MAIN(TestLoginView)
#include "tst_loginview.moc"
