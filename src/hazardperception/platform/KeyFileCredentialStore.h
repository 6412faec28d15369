#pragma once

#include "CredentialStore.h"

// Keeps each secret in its own file, readable and writable by its owner only, in a folder of
// private storage that only the owner may enter. Used where no OS keychain answers.
class KeyFileCredentialStore final : public CredentialStore
{
public:
    explicit KeyFileCredentialStore(QString folder) : m_folder(std::move(folder)) {}

    bool readSecret(const QString &name, QByteArray &secret, QString &error) override;
    bool writeSecret(const QString &name, const QByteArray &secret, QString &error) override;

    QString filePath(const QString &name) const;

private:
    QString m_folder;
};
