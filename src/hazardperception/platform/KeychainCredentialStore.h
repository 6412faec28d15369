#pragma once

#include "CredentialStore.h"

#include <QPointer>

#include <chrono>
#include <functional>

class KeyFileCredentialStore;

namespace QKeychain {
class Job;
}

// Keeps secrets in the OS keychain through QtKeychain: the Secret Service on a Linux desktop.
// Secrets that key files still hold from before move into it. A key file is deleted only once the
// keychain has handed back the same bytes, and the key files take any secret the keychain will
// not, so no key is lost on the way.
class KeychainCredentialStore final : public CredentialStore
{
public:
    // Long enough for a person to answer the keychain's unlock prompt, short enough that a
    // keychain that stopped answering does not hold the app for good.
    static constexpr std::chrono::milliseconds DEFAULT_TIME_OUT{10000};

    // service names the app's share of the keychain; keyFiles is where secrets were kept before.
    KeychainCredentialStore(QString service, std::shared_ptr<KeyFileCredentialStore> keyFiles,
                            std::chrono::milliseconds timeOut = DEFAULT_TIME_OUT);

    // Whether a keychain answers here: a Secret Service on the session bus, running or ready to be
    // started. Asks only the bus, so it is quick where there is no bus or no such service.
    static bool answers();

    bool readSecret(const QString &name, QByteArray &secret, QString &error) override;
    bool writeSecret(const QString &name, const QByteArray &secret, QString &error) override;

    // Moves every secret the key files hold into the keychain.
    void moveKeyFiles();

private:
    enum class Outcome
    {
        Done,
        Missing,
        Failed
    };

    Outcome readKeychain(const QString &name, QByteArray &secret, QString &error);
    Outcome writeKeychain(const QString &name, const QByteArray &secret, QString &error);
    Outcome run(QKeychain::Job *job, const std::function<void()> &onDone, QString &error);
    void moveIntoKeychain(const QString &name, const QByteArray &secret);
    void removeKeyFileHolding(const QString &name, const QByteArray &secret);

    QString m_service;
    std::shared_ptr<KeyFileCredentialStore> m_keyFiles;
    std::chrono::milliseconds m_timeOut;
    // A job the time-out gave up on, until it ends.
    QPointer<QKeychain::Job> m_unanswered;
    bool m_toldOfKeyFile = false;
};
