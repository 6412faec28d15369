/*
 * Asks the session's screen saver over D-Bus to hold off blanking, and gives the hold back when
 * switched off or destroyed. The answer arrives later through the event loop, so the wish
 * (m_active) and the hold in force (m_cookie) are kept apart and compared once it comes.
 */
#include "KeepAwake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace {
const QString SERVICE = u"org.freedesktop.ScreenSaver"_s;
const QString PATH = u"/org/freedesktop/ScreenSaver"_s;
} // namespace

KeepAwake::KeepAwake(QObject *parent) : QObject(parent) {}

KeepAwake::~KeepAwake()
{
    release();
}

void KeepAwake::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    if (!on) {
        release();
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, SERVICE, u"Inhibit"_s);
    call << QCoreApplication::applicationName() << u"Playing a video"_s;
    // Asked without waiting: a slow or absent service must not hold up the start of a video.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // On, off, on before any answer sends two requests: the first cookie to arrive is kept, the
    // second is handed back.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            return;
        // Switched off, or off and on again, while the service was answering.
        if (!m_active || m_cookie != 0)
            uninhibit(reply.value());
        else
            m_cookie = reply.value();
    });
}

// While a request is unanswered the cookie is still 0, so nothing is sent here; the reply's
// handler returns it instead.
void KeepAwake::release()
{
    if (m_cookie == 0)
        return;
    uninhibit(m_cookie);
    m_cookie = 0;
}

void KeepAwake::uninhibit(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, SERVICE, u"UnInhibit"_s);
    call << cookie;
    QDBusConnection::sessionBus().send(call);
}
