#pragma once

#include "DALResult.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class CredentialStore;

// Seals passwords for the users table with libsodium's secretbox, under a key that the
// credential store keeps and that is made on first use. A sealed text reads
// "1:" + base64(nonce, tag, ciphertext); the leading version leaves room for another method.
class PasswordSealing
{
public:
    static const QString KEY_NAME;

    explicit PasswordSealing(std::shared_ptr<CredentialStore> store);
    ~PasswordSealing();
    PasswordSealing(const PasswordSealing &) = delete;
    PasswordSealing &operator=(const PasswordSealing &) = delete;

    DALResult<QString> seal(const QString &clear);
    // None when the text is damaged, was not sealed here or its key is gone.
    std::optional<QString> unseal(const QString &sealed);

private:
    bool loadKey(bool createWhenMissing, QString &error);

    std::shared_ptr<CredentialStore> m_store;
    QByteArray m_key;
};
