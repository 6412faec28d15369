#pragma once

#include "QuickItemSearch.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/ShellWindow.h"
#include "platform/TabbedViewNavigator.h"
#include "platform/View.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>

// The real app in its real shell on a screen, driven as a person would: items found by their
// names, the screen in front, and taps stamped by the clock the platform stamps its input with.
class ShellDriver
{
public:
    // Opens the shell's window over the app and waits until it is on screen.
    bool open(VELKHazardPerceptionVideoPlayerMobile2 &app)
    {
        m_app = &app;
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = ShellWindow::open(*m_engine, app);
        return m_window && QTest::qWaitForWindowExposed(m_window);
    }
    void close()
    {
        m_engine.reset();
        m_window = nullptr;
    }

    QQuickWindow *window() const { return m_window; }
    QQuickItem *find(const QString &name) const { return findItem(m_window->contentItem(), name, true); }
    View *activeView() const { return m_app->tabbedNavigator()->activeView(); }
    // That screen is in front and its page has loaded.
    bool shows(const QString &screen) const
    {
        using namespace Qt::StringLiterals;

        const View *view = activeView();
        const QQuickItem *loader = find(u"screenLoader"_s);
        return view && QString::fromLatin1(view->metaObject()->className()) == screen && loader &&
               loader->property("status").toInt() == 1 /* Loader.Ready */;
    }
    QString textOf(const QString &name) const
    {
        const QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // Until the next frame is on screen, so that what a tap lands on is what shows.
    void frame()
    {
        QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(swapped.wait());
    }
    // A press and release at the item's centre, once it is there and a frame has shown it.
    void tap(const QString &name)
    {
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = find(name)), qPrintable(name));
        frame();
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, m_window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier, QPointingDevice::primaryPointingDevice());
            event.setTimestamp(eventClockNow());
            QCoreApplication::sendEvent(m_window, &event);
        }
    }

    // A press and release of the key that types the text, as a desktop or tablet keyboard sends them.
    void key(Qt::Key key, const QString &text)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            event.setTimestamp(eventClockNow());
            QCoreApplication::sendEvent(m_window, &event);
        }
    }

    // Milliseconds of the monotonic clock that stamps the platform's input events.
    static quint64 eventClockNow()
    {
        using namespace std::chrono;
        return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

private:
    VELKHazardPerceptionVideoPlayerMobile2 *m_app = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
