/*
 * Drives the app in a real window by sending input events to it and polling its item tree. A test
 * calls open or openWithoutWaiting first, since these set the app and window pointers that the
 * other steps use. The longer routes, such as signing in, alternate between reach, which polls
 * until one of the given screens is in front, and press, which finds an item by name and clicks
 * its centre. When either fails it puts the reason in m_failure, which a later success does not
 * clear, so the text counts only after a step has returned false or null.
 */
#include "ShellDriver.h"

#include "FrameCounter.h"

#include "platform/ShellWindow.h"
#include "platform/TabbedViewNavigator.h"
#include "views/private_zone/LZVideoPlayerView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlApplicationEngine>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// As long as QTRY_VERIFY waits: a screen or item that takes longer has not come.
constexpr int STEP_LIMIT_MS = 5000;
// How long the stand-in web service may take to answer a login on a busy machine.
constexpr int NETWORK_LIMIT_MS = 60000;
} // namespace

// Both are defined here, where QQmlApplicationEngine is a complete type, because the unique_ptr
// that holds the engine needs that to delete it.
ShellDriver::ShellDriver() = default;
ShellDriver::~ShellDriver() = default;

bool ShellDriver::open(VELKHazardPerceptionVideoPlayerMobile2 &app)
{
    return openWithoutWaiting(app) && QTest::qWaitForWindowExposed(m_window);
}

bool ShellDriver::openWithoutWaiting(VELKHazardPerceptionVideoPlayerMobile2 &app)
{
    m_app = &app;
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = ShellWindow::open(*m_engine, app);
    return m_window != nullptr;
}

void ShellDriver::close()
{
    // The pointer is cleared along with the engine the window was opened with, so that window()
    // gives null from here on.
    m_engine.reset();
    m_window = nullptr;
}

View *ShellDriver::activeView() const
{
    return m_app->tabbedNavigator()->activeView();
}

bool ShellDriver::shows(const QString &screen) const
{
    // The class name must match exactly, so a subclass of the wanted screen does not count. The
    // loader is asked as well because a view can be active while its page is still loading.
    const View *view = activeView();
    const QQuickItem *loader = find(u"screenLoader"_s);
    return view && QString::fromLatin1(view->metaObject()->className()) == screen && loader &&
           loader->property("status").toInt() == 1 /* Loader.Ready */;
}

QString ShellDriver::textOf(const QString &name) const
{
    const QQuickItem *item = find(name);
    return item ? item->property("text").toString() : QString();
}

void ShellDriver::frame()
{
    // By default QVERIFY returns only from the function it stands in: a failure here marks the
    // test as failed, but the test function that called frame() runs on. The same holds for tap,
    // tapAtOnce and scrollTo.
    QVERIFY(nextFrame());
}

void ShellDriver::tap(const QString &name)
{
    QVERIFY2(press(name), qPrintable(m_failure));
}

void ShellDriver::scrollTo(const QString &name)
{
    // Until it shows whole on a frame: a page may still be laying itself out, moving the item.
    const auto scrolled = [&] {
        QQuickItem *item = find(name);
        QQuickItem *flickable = item ? item->parentItem() : nullptr;
        // Climbs to the nearest scrolling ancestor. Lists count too, since ListView derives from
        // Flickable. With no such ancestor the poll goes on until the time limit.
        while (flickable && !flickable->inherits("QQuickFlickable"))
            flickable = flickable->parentItem();
        if (!flickable)
            return false;
        const QRectF at = item->mapRectToItem(flickable, QRectF(0, 0, item->width(), item->height()));
        // The rectangle is relative to the visible area, not the content, so 0 to height() is what
        // shows. An item taller than that area can never pass, and the wait then times out.
        if (at.top() >= 0 && at.bottom() <= flickable->height())
            return true;
        const qreal shown = flickable->property("contentY").toReal();
        // Moves just far enough to bring the nearer edge in. With a height of 600, contentY 100
        // and an item from 650 to 700, y is 100 + 700 - 600 = 200, and the item then ends at the
        // bottom edge. An item whose top is at -50 gives 100 - 50 = 50.
        const qreal y = at.top() < 0 ? shown + at.top() : shown + at.bottom() - flickable->height();
        // The floor of 0 matters when the content is shorter than the area: std::clamp needs its
        // upper bound to be no less than its lower one.
        const qreal last = std::max(0.0, flickable->property("contentHeight").toReal() - flickable->height());
        flickable->setProperty("contentY", std::clamp(y, 0.0, last));
        nextFrame();
        // Even after a move the answer is false, so that the next poll measures the item again
        // where it really came to rest.
        return false;
    };
    QVERIFY2(QTest::qWaitFor(scrolled, STEP_LIMIT_MS),
             qPrintable(name + u" did not show whole in anything that scrolls"_s));
}

void ShellDriver::tapAtOnce(const QString &name)
{
    QVERIFY2(press(name, false), qPrintable(m_failure));
}

void ShellDriver::key(Qt::Key key, const QString &text)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        // An event built by hand carries timestamp 0, so the time is set explicitly for code that
        // compares input times.
        event.setTimestamp(eventClockNow());
        QCoreApplication::sendEvent(m_window, &event);
    }
}

bool ShellDriver::signInLocally()
{
    // The start screen is the system's own.
    return reach({u"HomeView_iOS"_s, u"HomeView_Android"_s}) && press(u"btnLoginWithLocalAccount"_s) &&
           reach({u"LZHomeView"_s});
}

bool ShellDriver::signInWithAccount(const QString &username, const QString &password)
{
    if (!reach({u"HomeView_iOS"_s, u"HomeView_Android"_s}) || !press(u"btnLoginWithVelkAccount"_s) ||
        !reach({u"LoginView"_s}))
        return false;
    for (const auto &[field, text] :
         {std::pair{u"txtUsername"_s, username}, std::pair{u"txtPassword"_s, password}}) {
        if (!press(field))
            return false;
        // Key events go to the window, which hands them to the item with focus. Typing before the
        // focus has moved would put the password's first letters into the field before it. The
        // item is looked up anew on each poll.
        if (!QTest::qWaitFor([&] { return find(field) && find(field)->hasActiveFocus(); }, STEP_LIMIT_MS)) {
            m_failure = field + u" did not take the focus"_s;
            return false;
        }
        // Text must stay within Latin-1, as toLatin1 gives 0 for a character outside it.
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    QTest::keyClick(m_window, Qt::Key_Return);
    return reach({u"LZHomeView"_s}, NETWORK_LIMIT_MS);
}

bool ShellDriver::chooseClip(int index, const QString &mode)
{
    // Items are named by position and mode: index 3 with "TEST" presses video_3 and then
    // mode_TEST. True means that the mode was pressed, not that the next screen has come.
    return press(u"tab_Videos"_s) && reach({u"LZVideosView"_s}) && press(u"video_%1"_s.arg(index)) &&
           reach({u"LZVideoModeSelectorView"_s}) && press(u"mode_"_s + mode);
}

LZVideoPlayerView *ShellDriver::startClip()
{
    if (!reach({u"LZVideoReadyToPlayView"_s}) || !press(u"page_LZVideoReadyToPlayView"_s) ||
        !reach({u"LZVideoPlayerView"_s}))
        return nullptr;
    // reach compares class names as text, so the cast still has to prove the type before the
    // pointer is handed out.
    auto *player = qobject_cast<LZVideoPlayerView *>(activeView());
    if (!player)
        m_failure = u"the player's screen is no LZVideoPlayerView"_s;
    return player;
}

quint64 ShellDriver::eventClockNow()
{
    using namespace std::chrono;
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool ShellDriver::uncovered() const
{
    return !m_app->alertPopup() && !m_app->busyIndicatorPopup();
}

bool ShellDriver::reach(const QStringList &screens)
{
    return reach(screens, STEP_LIMIT_MS);
}

bool ShellDriver::reach(const QStringList &screens, int limitMs)
{
    const auto showsOne = [&] {
        return std::any_of(screens.begin(), screens.end(), [this](const QString &s) { return shows(s); });
    };
    if (QTest::qWaitFor(showsOne, limitMs))
        return true;
    const View *view = activeView();
    // If the same screen is named on both sides, as in "LoginView did not show, LoginView did",
    // the view was in front but its page had not finished loading.
    m_failure = u"%1 did not show, %2 did"_s.arg(
        screens.join(u" or "_s), view ? QString::fromLatin1(view->metaObject()->className()) : u"nothing"_s);
    return false;
}

// Returns true once both events are sent; whether the item reacted is for the caller to check.
// Without afterAFrame the click uses the item's current position, drawn or not.
bool ShellDriver::press(const QString &name, bool afterAFrame)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = find(name)) != nullptr; }, STEP_LIMIT_MS)) {
        m_failure = name + u" did not show"_s;
        return false;
    }
    if (afterAFrame && !nextFrame()) {
        m_failure = u"no frame showed "_s + name;
        return false;
    }
    // Worked out after the frame, since laying out the page for that frame may have moved the
    // item.
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The point serves as both local and scene position because the event goes to the window
        // itself. The buttons argument tells what is still held after the event: the left button
        // on press, none on release.
        QMouseEvent event(type, at, at, m_window->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        event.setTimestamp(eventClockNow());
        QCoreApplication::sendEvent(m_window, &event);
    }
    return true;
}

bool ShellDriver::nextFrame()
{
    // Counting starts before update() asks for a frame, so that frame cannot slip by uncounted.
    // The request is needed because an unchanged scene draws nothing new.
    const FrameCounter frames(m_window);
    m_window->update();
    return frames.waitBeyond(0);
}
