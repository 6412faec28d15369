/*
 * Checks the Getting Started guide through its C++ objects. start() builds a fixture for one
 * device, registers the screens, signs in and opens the guide's tab, after which guide() fetches
 * the active view. Tests choose a row by index, found from its alias with indexOf(), and compare
 * the navigator's depth and the active view with what the row names as its target. The fixture is
 * the one piece of shared state, and cleanup() drops it, so a test must call start() before it
 * touches any screen.
 */
#include "StudyScreensFixture.h"
#include "TestScreens.h"

#include "views/private_zone/LZGettingStartedExampleScenariosView.h"
#include "views/private_zone/LZGettingStartedHintsAndTipsView.h"
#include "views/private_zone/LZGettingStartedHowToUseView.h"
#include "views/private_zone/LZGettingStartedTheRealTestView.h"
#include "views/private_zone/LZGettingStartedView.h"
#include "views/private_zone/LZVideoFileManagementView.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// The guide: its sections by platform, each opening its screen again and again from a list that
// outlives being covered, and the text screens' content.
class TestLZGettingStartedView : public QObject
{
    Q_OBJECT

    std::unique_ptr<StudyScreensFixture> screens;

    // The device is fixed before the guide exists because its rows depend on the platform. The
    // views are registered before signing in and opening the tab, so the app can find them by the
    // time it has to show one.
    void start(const QString &deviceProfile)
    {
        screens = std::make_unique<StudyScreensFixture>(deviceProfile);
        ViewRegistry &registry = screens->app().viewRegistry();
        registry.add<LZGettingStartedView>({});
        registry.add<LZGettingStartedHowToUseView>({});
        registry.add<LZGettingStartedHintsAndTipsView>({});
        registry.add<LZGettingStartedExampleScenariosView>({});
        registry.add<LZGettingStartedTheRealTestView>({});
        TestScreen::registerTypes(registry, {u"LZVideosView"_s});
        QVERIFY(screens->signIn(makeVolume({1})));
        screens->app().showGettingStartedTab();
        QVERIFY(screens->activeViewAs<LZGettingStartedView>());
    }
    LZGettingStartedView *guide() { return screens->activeViewAs<LZGettingStartedView>(); }
    // Returns the first row with this alias, or -1 when there is none. Rows differ by platform, so
    // an index is looked up afresh and not written into the tests.
    static int indexOf(const LZGettingStartedView *view, const QString &alias)
    {
        for (int i = 0; i < view->sections().size(); ++i)
            if (view->sections().at(i).alias == alias)
                return i;
        return -1;
    }

private slots:
    // Qt Test calls this after every data row as well as after every plain test, so two devices
    // never share a fixture.
    void cleanup() { screens.reset(); }

    void sectionsByPlatform_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("names");
        const QStringList common{u"Introduction video"_s, u"How to use the videos"_s, u"Hints and tips"_s,
                                 u"Example scenarios"_s, u"The real test"_s};
        QTest::newRow("iOS: five") << u"iphone"_s << common;
        QTest::newRow("Android: six")
            << u"android-phone"_s << (common + QStringList{u"Video file management"_s});
    }
    void sectionsByPlatform()
    {
        QFETCH(QString, device);
        QFETCH(QStringList, names);
        start(device);
        LZGettingStartedView *view = guide();
        QCOMPARE(view->title(), u"Getting Started"_s);
        QStringList shown;
        for (const GettingStartedOption &option : view->sections()) {
            shown.append(option.name);
            QVERIFY2(!option.description.isEmpty(), qPrintable(option.alias));
        }
        QCOMPARE(shown, names);
        QCOMPARE(view->sections().first().alias, u"INTRO_VIDEO"_s);
        // The expected row count tells the platforms apart: six rows end with the Android file
        // management row, five end with the real test.
        QCOMPARE(view->sections().last().targetViewClass,
                 names.size() == 6 ? u"LZVideoFileManagementView"_s : u"LZGettingStartedTheRealTestView"_s);
        // QML reads the same rows.
        QCOMPARE(view->property("sections").toList().size(), names.size());
        // Row 1 follows INTRO_VIDEO at row 0. A variant holding some other type would convert to a
        // default option, and its alias would not match.
        QCOMPARE(view->property("sections").toList().at(1).value<GettingStartedOption>().alias,
                 u"HOW_TO_USE"_s);
    }

    void textSections_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("dashLines");
        QTest::newRow("how to use") << u"HOW_TO_USE"_s << u"How To Use The Videos"_s << 8 << 0;
        QTest::newRow("hints and tips") << u"HINTS_AND_TIPS"_s << u"Hints And Tips"_s << 2 << 17;
        QTest::newRow("example scenarios") << u"EXAMPLE_SCENARIOS"_s << u"Example Scenarios"_s << 3 << 0;
        QTest::newRow("the real test") << u"THE_REAL_TEST"_s << u"The Real Test"_s << 5 << 0;
    }
    void textSections()
    {
        QFETCH(QString, alias);
        start(u"iphone"_s);
        // A QPointer turns null when its object is destroyed, so it can show later whether the
        // list survived being covered.
        const QPointer<LZGettingStartedView> view = guide();
        const int index = indexOf(view, alias);
        QVERIFY(index >= 0);
        ViewNavigator *navigator = view->navigator();

        // Chosen, closed and chosen again: it opens each time, over the same list.
        for (int round = 0; round < 2; ++round) {
            // Locked to landscape on purpose in both rounds. Without the lock, the rotation back
            // to the default below would succeed anyway and prove nothing.
            screens->app().forceLandscapeOrientation();
            view->chooseSection(index);
            screens->flush();
            // Two views deep: the list and the section over it. A second copy pushed by one choice
            // would make it three.
            QCOMPARE(navigator->length(), 2);
            View *section = screens->activeView();
            QCOMPARE(QString::fromLatin1(section->metaObject()->className()),
                     view->sections().at(index).targetViewClass);
            QFETCH(QString, title);
            QCOMPARE(section->title(), title);
            // The lock is gone: the device turns back upright.
            QVERIFY(screens->app().device().rotate(Device::Orientation::Default));

            const QString body = section->property("paragraphBody").toString();
            QFETCH(int, paragraphs);
            // Splitting at blank lines gives one piece more than there are breaks, so 8 paragraphs
            // mean 7 breaks. An empty body would still count as 1.
            QCOMPARE(body.split(u"\n\n"_s).size(), paragraphs);
            QFETCH(int, dashLines);
            // Counts lines that open with a dash, a space and some text; a bare dash or a dash
            // inside a sentence is not counted.
            QCOMPARE(body.split(u'\n').filter(QRegularExpression(u"^- \\S"_s)).size(), dashLines);

            // The list waits behind, with no row chosen, so the same row can be chosen again.
            QCOMPARE(view->selectedIndex(), -1);
            navigator->popView();
            screens->flush();
            QVERIFY(view);
            QCOMPARE(guide(), view.data());
        }
    }

    void fileManagementRowOpensTheScreen()
    {
        start(u"android-tablet"_s);
        LZGettingStartedView *view = guide();
        // Needs an Android profile: on iOS the list has no such row and the lookup would give -1.
        view->chooseSection(indexOf(view, LZGettingStartedView::ALIAS_VIDEO_FILE_MANAGEMENT));
        auto *files = screens->activeViewAs<LZVideoFileManagementView>();
        QVERIFY(files);
        QCOMPARE(files->title(), u"Video File Management"_s);
        QVERIFY(!screens->app().alertPopup());
        QCOMPARE(view->navigator()->length(), 2);
    }

    void guideOutlivesItsTabBeingLeft()
    {
        start(u"iphone"_s);
        const QPointer<LZGettingStartedView> view = guide();
        screens->app().showVideosTab();
        screens->flush();
        QVERIFY(view);
        QVERIFY(!view->isActive());
        // Locked while another tab is in front, so the rotation at the end shows that coming back
        // to the guide releases it.
        screens->app().forceLandscapeOrientation();
        screens->app().showGettingStartedTab();
        QCOMPARE(guide(), view.data());
        // Still five: rows filled in again on each return would have doubled to ten.
        QCOMPARE(view->sections().size(), 5);
        QVERIFY(screens->app().device().rotate(Device::Orientation::Default));
    }
};

QTEST_MAIN(TestLZGettingStartedView)
#include "tst_lzgettingstartedview.moc"
