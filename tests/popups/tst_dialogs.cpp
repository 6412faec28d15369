/*
 * Runs the application's alert and busy indicator through scripted calls, without loading any QML,
 * and checks what is open at the end. Each test gets a fresh application on a simulated phone.
 * Dialogs are opened with callbacks that add their message to a shared list, which shows which
 * ones ran and in which order. A closed dialog runs its callback later, from the event loop, so
 * the tests have to wait before they read that list. The placing of the dialogs is checked
 * separately on popups that stand alone.
 */
#include "TestScreens.h"
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/SimulatedDevice.h"

#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
using App = VELKHazardPerceptionVideoPlayerMobile2;
} // namespace

// The alert and the busy indicator: which one is open after which calls, which callbacks run, the
// tint, and where each dialog goes.
class TestDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<App> m_app;
    // Messages in the order their callbacks ran. The rows compare them joined by spaces.
    QStringList m_callbacks;

    // Every dialog gets a callback that notes its message.
    SkinnablePopup::Callback noting(const QString &message)
    {
        // The message is captured by value, as the callback runs after the call that opened the
        // dialog has returned.
        return [this, message] { m_callbacks.append(message); };
    }

private slots:
    void init()
    {
        m_app = std::make_unique<App>();
        m_app->setDevice(std::make_shared<SimulatedDevice>(SimulatedDevice::profileNamed(u"iphone"_s)));
        // The one screen type registered here. The active view is what interplay() compares an
        // alert's owner with.
        TestScreen::registerTypes(m_app->viewRegistry(), {u"HomeView_iOS"_s});
        m_app->preinitialize();
        m_app->applicationComplete();
        m_callbacks.clear();
    }
    // Destroying the application after each row keeps a dialog left open in one from being counted
    // in the next.
    void cleanup() { m_app.reset(); }

    void interplay_data()
    {
        // alert:message[:caption], busy:message[:caption], hide, closeAll, closeAlert, ok (the
        // open alert's button), alertAfter:first:second (an alert whose callback opens another),
        // ask:message (an alert with "Carry on" and "End") and second (the open alert's second button).
        QTest::addColumn<QString>("calls");
        // The open alert as message/button, with /second button when there is one, or empty when
        // no alert is open at the end.
        QTest::addColumn<QString>("alert");
        // The message of the open busy indicator, or empty when there is none.
        QTest::addColumn<QString>("busy");
        // Only dialogs that closed appear here; one still open at the end has not run its
        // callback.
        QTest::addColumn<QString>("callbacks");

        QTest::newRow("an alert with only a message has one OK button") << "alert:A"
                                                                        << "A/OK"
                                                                        << ""
                                                                        << "";
        QTest::newRow("an alert with a caption") << "alert:A:Retry"
                                                 << "A/Retry"
                                                 << ""
                                                 << "";
        // Being closed by another dialog counts as closing: A's callback runs although nobody
        // pressed its button.
        QTest::newRow("the busy indicator closes an open alert") << "alert:A; busy:B"
                                                                 << ""
                                                                 << "B"
                                                                 << "A";
        QTest::newRow("an alert closes the busy indicator") << "busy:B; alert:A"
                                                            << "A/OK"
                                                            << ""
                                                            << "B";
        QTest::newRow("a second alert replaces the first") << "alert:A; alert:C"
                                                           << "C/OK"
                                                           << ""
                                                           << "A";
        // The indicator that is already open stays and takes the new message. Nothing closes, so
        // no callback runs.
        QTest::newRow("a second busy call only changes the message") << "busy:B1; busy:B2"
                                                                     << ""
                                                                     << "B2"
                                                                     << "";
        // The second call changes the message but not the callback, so hiding the indicator notes
        // B1 and not B2.
        QTest::newRow("the second busy call's callback never runs") << "busy:B1; busy:B2; hide"
                                                                    << ""
                                                                    << ""
                                                                    << "B1";
        QTest::newRow("hiding no busy indicator does nothing") << "hide; hide"
                                                               << ""
                                                               << ""
                                                               << "";
        QTest::newRow("hiding leaves an alert open") << "alert:A; hide"
                                                     << "A/OK"
                                                     << ""
                                                     << "";
        // No alert is open here, so the call finds nothing to close and the indicator's callback
        // does not run.
        QTest::newRow("closing the alert alone keeps the busy indicator") << "busy:B; closeAlert"
                                                                          << ""
                                                                          << "B"
                                                                          << "";
        // The second closeAll finds nothing open, and B is noted once.
        QTest::newRow("closing all") << "busy:B; closeAll; closeAll"
                                     << ""
                                     << ""
                                     << "B";
        QTest::newRow("the button closes the alert") << "alert:A; ok"
                                                     << ""
                                                     << ""
                                                     << "A";
        // The ok step closes A, and A's callback notes it and opens C. C is opened without a
        // callback, so only A is listed.
        QTest::newRow("a callback may open the next alert") << "alertAfter:A:C; ok"
                                                            << "C/OK"
                                                            << ""
                                                            << "A";
        QTest::newRow("a two-button alert") << "ask:A"
                                            << "A/Carry on/End"
                                            << ""
                                            << "";
        // The first "second" closes the alert and runs only the second callback. By the next one
        // no alert is open, and the step is skipped.
        QTest::newRow("the second button runs its own callback") << "ask:A; second; second"
                                                                 << ""
                                                                 << ""
                                                                 << "A-End";
        QTest::newRow("the first button runs the first callback") << "ask:A; ok"
                                                                  << ""
                                                                  << ""
                                                                  << "A";
        // A dialog closed from outside runs the first button's callback, so that callback must
        // also suit the case where the user chose nothing.
        QTest::newRow("another dialog closing it runs the first callback") << "ask:A; busy:B"
                                                                           << ""
                                                                           << "B"
                                                                           << "A";
        // The call reaches the alert but has no button to choose, so the alert stays open and no
        // callback runs.
        QTest::newRow("a one-button alert has no second button") << "alert:A; second"
                                                                 << "A/OK"
                                                                 << ""
                                                                 << "";
    }
    // Carries out the row's calls one after the other without running the event loop itself, then
    // waits for closed dialogs to finish and compares what is left.
    void interplay()
    {
        QFETCH(QString, calls);
        QFETCH(QString, alert);
        QFETCH(QString, busy);
        QFETCH(QString, callbacks);

        // Every dialog opened on the way, to wait for the callbacks of those that closed.
        QList<QPointer<SkinnablePopup>> opened;
        for (const QString &raw : calls.split(u';')) {
            // "alert:A:Retry" gives three parts and "alert:A" two, which is how the branches tell
            // an alert with a caption from one without.
            const QStringList parts = raw.trimmed().split(u':');
            const QString &call = parts.first();
            if (call == u"alert" && parts.size() == 2)
                m_app->alert(parts.at(1), AlertPopup::DEFAULT_BUTTON_TEXT, noting(parts.at(1)));
            else if (call == u"alert")
                m_app->alert(parts.at(1), parts.at(2), noting(parts.at(1)));
            else if (call == u"busy")
                m_app->showBusyIndicator(parts.at(1), {}, noting(parts.at(1)));
            else if (call == u"alertAfter")
                m_app->alert(parts.at(1), AlertPopup::DEFAULT_BUTTON_TEXT, [this, parts] {
                    // parts is captured by value: the list made in this round of the loop is gone
                    // by the time the callback runs.
                    m_callbacks.append(parts.at(1));
                    // Opens an alert from inside the callback of the one just closed, while that
                    // one still exists.
                    m_app->alert(parts.at(2));
                });
            else if (call == u"ask")
                m_app->alert(parts.at(1), u"Carry on"_s, noting(parts.at(1)), u"End"_s,
                             noting(parts.at(1) + u"-End"_s));
            else if (call == u"second" && m_app->alertPopup())
                m_app->alertPopup()->chooseSecond();
            else if (call == u"second")
                continue;
            else if (call == u"hide")
                m_app->hideBusyIndicator();
            else if (call == u"closeAll")
                m_app->closeAllPopups();
            else if (call == u"closeAlert")
                m_app->closeAllPopupsExceptBusyIndicator();
            else if (call == u"ok")
                m_app->alertPopup()->close();
            else
                QFAIL(qPrintable(u"unknown call "_s + call));
            // Noted after each call, because a later one may close the dialog and the application
            // then no longer returns it. The QPointers become null when their dialog is deleted,
            // and an entry is also null when no such dialog was open.
            opened << m_app->alertPopup() << m_app->busyIndicatorPopup();
        }
        // A closed dialog goes once its callback has run.
        QTRY_VERIFY(std::all_of(opened.cbegin(), opened.cend(), [](const QPointer<SkinnablePopup> &popup) {
            // A dialog is settled when it is gone or still open. One that is closed but not yet
            // deleted may still have its callback to run, so the wait goes on.
            return !popup || popup->isOpened();
        }));

        // Read only after the wait, since a callback may have opened this alert: in alertAfter:A:C
        // it is C, opened while A was finishing.
        const AlertPopup *open = m_app->alertPopup();
        const QString second =
            open && !open->secondButtonText().isEmpty() ? u'/' + open->secondButtonText() : QString();
        // For ask:A this gives "A/Carry on/End"; an alert with one button has an empty second text
        // and gives "A/OK".
        QCOMPARE(open ? open->message() + u'/' + open->buttonText() + second : QString(), alert);
        QCOMPARE(m_app->busyIndicatorPopup() ? m_app->busyIndicatorPopup()->message() : QString(), busy);
        QCOMPARE(m_callbacks.join(u' '), callbacks);
        // At most one dialog is open, and the application is tinted exactly while it is an alert.
        QVERIFY(!(open && m_app->busyIndicatorPopup()));
        QCOMPARE(m_app->isTinted(), open != nullptr);
        if (open) {
            QVERIFY(open->isOpened());
            // The alert belongs to the screen that was in front, here the tab set's active view.
            QCOMPARE(open->owner(), m_app->tabbedNavigator()->activeView());
        }
    }

    // Separates what close() does before it returns from what waits for the event loop: the tint
    // and the application's pointer go at once, the callback and the deletion follow later.
    void closingUntintsAtOnceAndCallsBackOnceTheCallIsOver()
    {
        m_app->alert(u"A"_s, AlertPopup::DEFAULT_BUTTON_TEXT, noting(u"A"_s));
        QVERIFY(m_app->isTinted());
        // A QPointer, because the popup is deleted during the test and the last check looks for
        // exactly that.
        QPointer<AlertPopup> popup = m_app->alertPopup();
        popup->close();
        QVERIFY(!m_app->isTinted());
        QVERIFY(!m_app->alertPopup());
        // The callback has not run yet, so code that calls close() can finish its own work first.
        QVERIFY(m_callbacks.isEmpty());
        // Waiting here runs the event loop, which lets the callback through.
        QTRY_COMPARE(m_callbacks, QStringList{u"A"_s});
        QTRY_VERIFY(!popup);
    }

    void layout_data()
    {
        QTest::addColumn<bool>("actionBarVisible");
        // The alert takes 80 % of the width: 640 x 0.8 = 512, leaving (640 - 512) / 2 = 64 on each
        // side. With the bar shown it is centred in the space below it: 96 + (960 - 96 - 200) / 2
        // = 428.
        QTest::addColumn<QRectF>("alert");
        // At scale 2 the indicator is 500 x 280, so x is (640 - 500) / 2 = 70 and y is 96 + (960 -
        // 96 - 280) / 2 = 388.
        QTest::addColumn<QRectF>("busy");
        // A 640 x 960 screen at scale 2, an action bar 96 high, an alert 200 high.
        QTest::newRow("action bar shown") << true << QRectF(64, 428, 512, 200) << QRectF(70, 388, 500, 280);
        // Without the bar the alert is centred on the whole screen, (960 - 200) / 2 = 380. The
        // busy indicator stays at 388, as its layout is not told whether the bar is shown.
        QTest::newRow("action bar hidden") << false << QRectF(64, 380, 512, 200) << QRectF(70, 388, 500, 280);
    }
    void layout()
    {
        QFETCH(bool, actionBarVisible);
        QFETCH(QRectF, alert);
        QFETCH(QRectF, busy);
        const QSizeF screen(640, 960);
        // Neither popup belongs to an application or is opened: layout() works out the rectangle
        // from its arguments.
        AlertPopup alertPopup;
        BusyIndicatorPopup busyPopup;
        QCOMPARE(alertPopup.layout(screen, 96, actionBarVisible, 200), alert);
        QCOMPARE(busyPopup.layout(screen, 96, 2), busy);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
