#pragma once

#include "CredentialStore.h"

#include <QStringList>

// Keeps each secret in its own file, readable and writable by its owner only, in a folder of
// private storage that only the owner may enter. Used where no OS keychain answers, and read by
// the keychain's store for the keys it has yet to take over.
class KeyFileCredentialStore final : public CredentialStore
{
public:
    // Takes back at once any access to the folder or its key files that was widened since.
    explicit KeyFileCredentialStore(QString folder);

    bool readSecret(const QString &name, QByteArray &secret, QString &error) override;
    bool writeSecret(const QString &name, const QByteArray &secret, QString &error) override;
    // Overwrites and deletes the secret stored under name, if there is one; false with the reason.
    bool removeSecret(const QString &name, QString &error);

    // The names of the secrets the folder holds.
    QStringList names() const;
    QString filePath(const QString &name) const;

private:
    QString m_folder;
};
