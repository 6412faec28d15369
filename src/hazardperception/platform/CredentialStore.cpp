#include "CredentialStore.h"

#include "FileLocations.h"
#include "KeyFileCredentialStore.h"
#include "KeychainCredentialStore.h"

#include <QDir>

#include <sodium.h>

using namespace Qt::StringLiterals;

std::shared_ptr<CredentialStore> CredentialStore::standard(const FileLocations &locations)
{
    auto keyFiles = std::make_shared<KeyFileCredentialStore>(
        QDir(locations.privateStorageFolder()).filePath(u"credentials"_s));
    if (!KeychainCredentialStore::answers())
        return keyFiles;
    auto keychain = std::make_shared<KeychainCredentialStore>(locations.applicationId(), std::move(keyFiles));
    // At start, so that a key left in a file from before stays there no longer than it must.
    keychain->moveKeyFiles();
    return keychain;
}

void CredentialStore::wipe(QByteArray &secret)
{
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), size_t(secret.size()));
    secret.clear();
}
