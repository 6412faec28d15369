/*
 * Drives a TabbedViewNavigator through short scripts and compares the trace its screens leave with
 * an expected one. A row's operations run one at a time on the selected tab's ViewNavigator or on
 * the tab set itself. The TestScreen objects write to one shared log, which is emptied before each
 * step and copied after it, so a trace shows which step caused which entry. Two further tests
 * cover the tabChanged signal and a screen type that nobody registered.
 */
#include "TestScreens.h"
#include "platform/TabbedViewNavigator.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The tab set and its screen stacks: which screens are made, told and discarded, in which order.
class TestNavigation : public QObject
{
    Q_OBJECT

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    // The log is shared by the whole program, so entries left by an earlier row would otherwise
    // show up in this one.
    void init() { TestScreen::log().clear(); }

    void lifecycle_data()
    {
        // Operations on a set of two tabs, "One" starting on A and "Two" on the kept-alive K:
        // push T[:data], pop, replace T, first, select N, clear.
        QTest::addColumn<QString>("operations");
        // One segment for adding the tabs, then one for each operation, joined by " | ". In a
        // segment X+ means made, X> activated, X< deactivated and ~X discarded.
        QTest::addColumn<QString>("expectedLog");
        // Types from the first screen to the one in front, so the last word also names the active
        // view.
        QTest::addColumn<QString>("expectedStack");

        QTest::newRow("push then pop makes the covered screen anew") << "push B; pop"
                                                                     << "A+ A> | A< B+ B> ~A | B< A+ A> ~B"
                                                                     << "A";
        // The text after B+ is the data the screen was made with. B is discarded when C covers it,
        // so the pop has to make it again with clip3.
        QTest::newRow("the data object comes back with the screen")
            << "push B:clip3; push C; pop"
            << "A+ A> | A< B+clip3 B> ~A | B< C+ C> ~B | C< B+clip3 B> ~C"
            << "A B";
        QTest::newRow("replace takes the place of the screen in front")
            << "push B; replace C; pop"
            << "A+ A> | A< B+ B> ~A | B< C+ C> ~B | C< A+ A> ~C"
            << "A";
        // B lies between A and C but is not made again on the way back: the last step goes
        // straight from C< to A+.
        QTest::newRow("back to first drops the screens between")
            << "push B; push C; first"
            << "A+ A> | A< B+ B> ~A | B< C+ C> ~B | C< A+ A> ~C"
            << "A";
        // Neither step logs anything, so the list holds "A+ A>" and two empty strings, which join
        // and simplify to "A+ A> | |".
        QTest::newRow("the first screen cannot be popped") << "pop; first"
                                                           << "A+ A> | |"
                                                           << "A";
        QTest::newRow("leaving a tab discards its screen, coming back makes it anew")
            << "select 1; select 0"
            << "A+ A> | A< K+ K> ~A | K< A+ A>"
            << "A";
        // The second visit logs K> without a K+ before it, because the same object is shown again.
        QTest::newRow("a kept-alive screen survives its tab being left")
            << "select 1; select 0; select 1"
            << "A+ A> | A< K+ K> ~A | K< A+ A> | A< K> ~A"
            << "K";
        QTest::newRow("a kept-alive screen survives being covered")
            << "select 1; push B; pop"
            << "A+ A> | A< K+ K> ~A | K< B+ B> | B< K> ~B"
            << "K";
        // The last step has no ~A: A was already discarded when B covered it. K is still alive in
        // the other tab and goes here.
        QTest::newRow("removing the tabs discards every screen, kept alive or not")
            << "select 1; select 0; push B; clear"
            << "A+ A> | A< K+ K> ~A | K< A+ A> | A< B+ B> ~A | B< ~B ~K"
            << "";
        // P pushes B while it is being activated, so P< follows P> within the same step, and both
        // discards come after B> is logged.
        QTest::newRow("a screen may open another as it becomes active") << "push P"
                                                                        << "A+ A> | A< P+ P> P< B+ B> ~A ~P"
                                                                        << "A P B";
    }
    void lifecycle()
    {
        QFETCH(QString, operations);
        QFETCH(QString, expectedLog);
        QFETCH(QString, expectedStack);

        // Declared before the tab set, which holds on to it, so that it is destroyed after it.
        ViewRegistry registry;
        TestScreen::registerTypes(registry, {u"A"_s, u"B"_s, u"C"_s, u"K"_s, u"P"_s});
        TabbedViewNavigator tabs(registry);
        tabs.addTab(u"One"_s, u"A"_s);
        tabs.addTab(u"Two"_s, u"K"_s);
        // The first segment comes from adding the tabs. Only A appears in it, as K is not made
        // until its tab is selected.
        QStringList log{TestScreen::log().join(u' ')};

        for (const QString &step : operations.split(u';')) {
            TestScreen::log().clear();
            // Splitting "push B; pop" at the semicolon leaves " pop"; untrimmed, its first word
            // would be empty and match no operation.
            const QStringList words = step.trimmed().split(u' ');
            // Fetched again for each step, as select changes it. It is used unchecked below, so
            // clear has to be a row's last operation.
            ViewNavigator *top = tabs.selectedNavigator();
            const QString &op = words.first();
            if (op == u"push") {
                const QStringList typeAndData = words.at(1).split(u':');
                top->pushView(typeAndData.first(),
                              typeAndData.size() > 1 ? QVariant(typeAndData.at(1)) : QVariant());
            } else if (op == u"pop") {
                top->popView();
            } else if (op == u"replace") {
                top->replaceView(words.at(1));
            } else if (op == u"first") {
                top->popToFirstView();
            } else if (op == u"select") {
                tabs.setSelectedIndex(words.at(1).toInt());
            } else if (op == u"clear") {
                tabs.removeAllTabs();
            } else {
                QFAIL(qPrintable(u"unknown operation "_s + op));
            }
            // No event loop runs between the steps, so deferred deletions are delivered here,
            // before the log is read, to place each ~X in the step that caused it.
            flushDeletes();
            log.append(TestScreen::log().join(u' '));
        }
        QCOMPARE(log.join(u" | "_s).simplified(), expectedLog);

        const ViewNavigator *selected = tabs.selectedNavigator();
        QCOMPARE(selected ? selected->viewTypes().join(u' ') : QString(), expectedStack);
        View *active = tabs.activeView();
        // A test screen's title is its type name: for the stack "A P B" the last section is "B".
        // An empty stack gives an empty string, matching no active view.
        QCOMPARE(active ? active->title() : QString(), expectedStack.section(u' ', -1));
        if (active)
            QCOMPARE(active->navigator(), selected);
    }

    // Five calls and a removal give three signals. The first tab added selects itself (-1 to 0),
    // the second changes nothing, and removing the tabs ends the selection (1 to -1).
    void tabChangesAreReported()
    {
        ViewRegistry registry;
        TestScreen::registerTypes(registry, {u"A"_s, u"K"_s});
        TabbedViewNavigator tabs(registry);
        QList<QPair<int, int>> changes;
        connect(&tabs, &TabbedViewNavigator::tabChanged, this, [&changes](int from, int to) {
            changes.append({from, to});
        });
        tabs.addTab(u"One"_s, u"A"_s);
        tabs.addTab(u"Two"_s, u"K"_s);
        tabs.setSelectedIndex(1);
        tabs.setSelectedIndex(1);
        // There is no tab 5, so the selection stays at 1 and no signal is sent.
        tabs.setSelectedIndex(5);
        tabs.removeAllTabs();
        const QList<QPair<int, int>> expected{{-1, 0}, {0, 1}, {1, -1}};
        QCOMPARE(changes, expected);
        QCOMPARE(tabs.selectedIndex(), -1);
        QVERIFY(!tabs.activeView());
    }

    void unknownScreenTypeShowsNothing()
    {
        ViewRegistry registry;
        TabbedViewNavigator tabs(registry);
        // Has to be set before the call that warns. The test also fails if this exact message
        // never arrives.
        QTest::ignoreMessage(QtWarningMsg, "No screen is registered for the type Missing");
        tabs.addTab(u"One"_s, u"Missing"_s);
        QVERIFY(!tabs.activeView());
        // The tab is added and selected even though it has no screen to show.
        QCOMPARE(tabs.selectedIndex(), 0);
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
