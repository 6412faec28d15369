#include "KeychainCredentialStore.h"

#include "KeyFileCredentialStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>

#include <utility>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {
const QString SECRET_SERVICE = u"org.freedesktop.secrets"_s;
} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service,
                                                 std::shared_ptr<KeyFileCredentialStore> keyFiles,
                                                 std::chrono::milliseconds timeOut)
    : m_service(std::move(service)), m_keyFiles(std::move(keyFiles)), m_timeOut(timeOut)
{}

bool KeychainCredentialStore::answers()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusConnectionInterface *daemon = bus.interface();
    if (daemon->isServiceRegistered(SECRET_SERVICE).value())
        return true;
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    return startable.isValid() && startable.value().contains(SECRET_SERVICE);
}

bool KeychainCredentialStore::readSecret(const QString &name, QByteArray &secret, QString &error)
{
    secret.clear();
    switch (readKeychain(name, secret, error)) {
    case Outcome::Done:
        removeKeyFileHolding(name, secret);
        return true;
    case Outcome::Failed:
        // The keychain may hold the key and just not hand it over (locked, refused, too slow).
        // Handing over no key, or the key file's, could leave passwords sealed under a second key.
        return false;
    case Outcome::Missing:
        break;
    }
    if (!m_keyFiles->readSecret(name, secret, error))
        return false;
    if (!secret.isEmpty())
        moveIntoKeychain(name, secret);
    return true;
}

bool KeychainCredentialStore::writeSecret(const QString &name, const QByteArray &secret, QString &error)
{
    QString keychainError;
    if (writeKeychain(name, secret, keychainError) == Outcome::Done)
        return true;
    // Kept in the key file until a later start finds the keychain willing to take it.
    if (m_keyFiles->writeSecret(name, secret, error)) {
        // Said once, so that whoever looks can tell where the key is; the reason names no secret.
        if (!std::exchange(m_toldOfKeyFile, true))
            qWarning("The keychain did not keep the key \"%s\" (%s); it is kept in the key file %s instead",
                     qPrintable(name), qPrintable(keychainError), qPrintable(m_keyFiles->filePath(name)));
        return true;
    }
    error = keychainError + u"; "_s + error;
    return false;
}

void KeychainCredentialStore::moveKeyFiles()
{
    const QStringList held = m_keyFiles->names();
    for (const QString &name : held) {
        QByteArray secret;
        // A key that cannot move now stays in its file; the read that needs it reports why.
        QString error;
        readSecret(name, secret, error);
        wipe(secret);
    }
}

KeychainCredentialStore::Outcome KeychainCredentialStore::readKeychain(const QString &name,
                                                                       QByteArray &secret, QString &error)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    const Outcome outcome = run(
        job, [job, &secret] { secret = job->binaryData(); }, error);
    return outcome == Outcome::Done && secret.isEmpty() ? Outcome::Missing : outcome;
}

KeychainCredentialStore::Outcome
KeychainCredentialStore::writeKeychain(const QString &name, const QByteArray &secret, QString &error)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(name);
    job->setBinaryData(secret);
    return run(
        job, [] {}, error);
}

KeychainCredentialStore::Outcome
KeychainCredentialStore::run(QKeychain::Job *job, const std::function<void()> &onDone, QString &error)
{
    // QtKeychain runs one job at a time: behind one that has not ended, every later one waits too.
    if (m_unanswered) {
        delete job;
        error = u"The keychain has yet to answer an earlier request"_s;
        return Outcome::Failed;
    }
    // A job deletes itself once it ends, which may be after the time-out has given up on it.
    job->setAutoDelete(true);
    // Never a copy in the clear in the settings file, whatever the keychain does.
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool ended = false;
    QKeychain::Error code = QKeychain::NoError;
    QString message;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        ended = true;
        code = done->error();
        message = done->errorString();
        if (code == QKeychain::NoError)
            onDone();
        loop.quit();
    });
    QTimer::singleShot(m_timeOut, &loop, &QEventLoop::quit);
    job->start();
    // Taps wait for the answer, so that no screen acts while a key is on its way.
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!ended) {
        m_unanswered = job;
        error = u"The keychain did not answer within %1 s"_s.arg(double(m_timeOut.count()) / 1000);
        return Outcome::Failed;
    }
    switch (code) {
    case QKeychain::NoError:
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return Outcome::Missing;
    default:
        error = u"The keychain refused: "_s + message;
        return Outcome::Failed;
    }
}

void KeychainCredentialStore::moveIntoKeychain(const QString &name, const QByteArray &secret)
{
    // Any failure leaves the key file as it is, to be moved at a later start.
    QString error;
    if (writeKeychain(name, secret, error) != Outcome::Done)
        return;
    QByteArray stored;
    if (readKeychain(name, stored, error) == Outcome::Done)
        removeKeyFileHolding(name, stored);
    wipe(stored);
}

void KeychainCredentialStore::removeKeyFileHolding(const QString &name, const QByteArray &secret)
{
    // A file holding another key (made while no keychain answered) is kept: it may be the only
    // copy of the key that some stored passwords were sealed with.
    QByteArray held;
    QString error;
    if (m_keyFiles->readSecret(name, held, error) && !held.isEmpty() && held == secret)
        m_keyFiles->removeSecret(name, error);
    wipe(held);
}
