#pragma once

#include "QuickItemSearch.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "platform/View.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <memory>

class LZVideoPlayerView;
class QQmlApplicationEngine;

// The real app in its real shell on a screen, driven as a person would: items found by their
// names, the screen in front, and taps stamped by the clock the platform stamps its input with.
class ShellDriver
{
public:
    ShellDriver();
    ~ShellDriver();
    ShellDriver(const ShellDriver &) = delete;
    ShellDriver &operator=(const ShellDriver &) = delete;

    // Opens the shell's window over the app and waits until it is on screen.
    bool open(VELKHazardPerceptionVideoPlayerMobile2 &app);
    // Opens it and returns at once, before any frame, for a test of what comes before the first.
    bool openWithoutWaiting(VELKHazardPerceptionVideoPlayerMobile2 &app);
    void close();

    QQuickWindow *window() const { return m_window; }
    QQuickItem *find(const QString &name) const { return findItem(m_window->contentItem(), name, true); }
    View *activeView() const;
    // That screen is in front and its page has loaded.
    bool shows(const QString &screen) const;
    QString textOf(const QString &name) const;
    // Until the next frame is on screen, so that what a tap lands on is what shows.
    void frame();
    // A press and release at the item's centre, once it is there and a frame has shown it.
    void tap(const QString &name);
    // The same at once, with no frame between: as soon as a quick hand taps again.
    void tapAtOnce(const QString &name);
    // Scrolls the page or list that holds the item until the item shows whole, as a person would
    // before tapping something below the fold.
    void scrollTo(const QString &name);
    // A press and release of the key that types the text, as a desktop or tablet keyboard sends them.
    void key(Qt::Key key, const QString &text);

    // The way to a clip, as a learner takes it, each step waited for on screen. Each returns false
    // (or no player) at the first step that did not come, and failure() tells which.
    // From the start screen, with the local account, to the study tabs' home.
    bool signInLocally();
    // From the start screen, with a web-service account of one account type, to the study tabs'
    // home: the login button, the two fields typed, Enter; the service may take its time to answer.
    bool signInWithAccount(const QString &username, const QString &password);
    // Through the Videos tab to the list's clip and the mode of that name ("TEST", "LEARN"); what
    // follows (the clip ready to play, or its files to fetch) is the caller's to wait for.
    bool chooseClip(int index, const QString &mode);
    // From the clip ready to play to its player, as it shows.
    LZVideoPlayerView *startClip();
    QString failure() const { return m_failure; }

    // No dialog is open over the screen, taking the taps that land on the screen under it.
    bool uncovered() const;

    // Milliseconds of the monotonic clock that stamps the platform's input events.
    static quint64 eventClockNow();

private:
    // One of the screens shows.
    bool reach(const QStringList &screens, int limitMs);
    bool reach(const QStringList &screens);
    bool press(const QString &name, bool afterAFrame = true);
    bool nextFrame();

    VELKHazardPerceptionVideoPlayerMobile2 *m_app = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QString m_failure;
};
