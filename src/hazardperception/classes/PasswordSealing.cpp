/*
 * Turns a clear text into a versioned sealed text and back. Both directions go through loadKey,
 * which reads the key from the credential store and keeps it in m_key for later calls. Only
 * sealing may create a missing key. Sealing reports why it failed, while unsealing gives the same
 * empty answer for every cause.
 */
#include "PasswordSealing.h"

#include "platform/CredentialStore.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

const QString PasswordSealing::KEY_NAME = u"passwordSealingKey"_s;

namespace {
constexpr QLatin1StringView VERSION_PREFIX("1:");
} // namespace

PasswordSealing::PasswordSealing(std::shared_ptr<CredentialStore> store) : m_store(std::move(store)) {}

PasswordSealing::~PasswordSealing()
{
    CredentialStore::wipe(m_key);
}

bool PasswordSealing::loadKey(bool createWhenMissing, QString &error)
{
    // A full-sized m_key is the sign that an earlier call loaded it, so the store is not read
    // again.
    if (m_key.size() == crypto_secretbox_KEYBYTES)
        return true;
    // sodium_init returns 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) {
        error = u"The password sealing library could not start"_s;
        return false;
    }
    QByteArray key;
    if (!m_store->readSecret(KEY_NAME, key, error))
        return false;
    if (key.size() == crypto_secretbox_KEYBYTES) {
        m_key = std::move(key);
        return true;
    }
    CredentialStore::wipe(key);
    if (!createWhenMissing) {
        error = u"There is no password key"_s;
        return false;
    }
    // A key of the wrong size is as good as lost: what it sealed cannot be opened either way.
    key.resize(crypto_secretbox_KEYBYTES);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    // The new key is adopted only once it is stored. Otherwise passwords would be sealed under a
    // key that is lost when this object goes.
    if (!m_store->writeSecret(KEY_NAME, key, error)) {
        CredentialStore::wipe(key);
        return false;
    }
    m_key = std::move(key);
    return true;
}

DALResult<QString> PasswordSealing::seal(const QString &clear)
{
    QString error;
    if (!loadKey(true, error))
        return DALError{error};
    QByteArray message = clear.toUtf8();
    // Sized in full at the start, because nonce points into this buffer and would dangle after a
    // reallocation. An 8-byte password takes 24 + 16 + 8 = 48 bytes.
    QByteArray box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // Each call needs a fresh nonce, as secretbox must not repeat one under the same key. The same
    // password therefore seals to different texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(
        nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(message.constData()),
        quint64(message.size()), nonce, reinterpret_cast<const unsigned char *>(m_key.constData()));
    CredentialStore::wipe(message);
    return QString(VERSION_PREFIX) + QString::fromLatin1(box.toBase64());
}

std::optional<QString> PasswordSealing::unseal(const QString &sealed)
{
    if (!sealed.startsWith(VERSION_PREFIX))
        return std::nullopt;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        sealed.mid(VERSION_PREFIX.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A box of exactly the overhead is let through: it is a sealed empty password.
    if (!decoded || decoded.decoded.size() < overhead)
        return std::nullopt;
    QString error;
    // A newly made key could not open an existing text, so none is created here.
    if (!loadKey(false, error))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - overhead, '\0');
    // The tag is checked first; a wrong key or a changed byte gives a nonzero result.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(decoded.decoded.size() - qsizetype(crypto_secretbox_NONCEBYTES)),
                                   nonce, reinterpret_cast<const unsigned char *>(m_key.constData())) != 0)
        return std::nullopt;
    QString clear = QString::fromUtf8(message);
    CredentialStore::wipe(message);
    return clear;
}
