#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class FileLocations;

// The platform's protected storage for small secrets, such as the key that seals stored
// passwords. An OS keychain serves where one answers; otherwise a key file.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // Fills secret with the one stored under name, left empty when there is none. False, with the
    // reason in error, when the store could not be read.
    virtual bool readSecret(const QString &name, QByteArray &secret, QString &error) = 0;
    // Stores secret under name, replacing any earlier one; false with the reason in error.
    virtual bool writeSecret(const QString &name, const QByteArray &secret, QString &error) = 0;

    // The store this device offers: its keychain where one answers, else a key file in private storage.
    static std::shared_ptr<CredentialStore> standard(const FileLocations &locations);
    // Overwrites a secret's bytes before its buffer is let go.
    static void wipe(QByteArray &secret);
};
