#include "CredentialStore.h"

#include "FileLocations.h"
#include "KeyFileCredentialStore.h"
#include "KeychainCredentialStore.h"

#include <QDir>

#include <sodium.h>

using namespace Qt::StringLiterals;

std::shared_ptr<CredentialStore> CredentialStore::standard(const FileLocations &locations)
{
    const QString folder = QDir(locations.privateStorageFolder()).filePath(u"credentials"_s);
    // Like the database, the key stays out of device backups: in one it would lie beside the
    // passwords it seals. Made now, for its owner alone, so that it is marked before any key is in
    // it; marked at every start, so that a folder made before is marked too.
    if (QDir().mkpath(folder)) {
        locations.restrictToOwner(folder);
        locations.excludeFromBackup(folder);
    }
    auto keyFiles = std::make_shared<KeyFileCredentialStore>(folder);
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
