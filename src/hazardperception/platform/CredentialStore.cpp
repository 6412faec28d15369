#include "CredentialStore.h"

#include "FileLocations.h"
#include "KeyFileCredentialStore.h"

#include <QDir>

std::shared_ptr<CredentialStore> CredentialStore::standard(const FileLocations &locations)
{
    // No keychain is wired in on this desktop build, so the key file is what answers.
    return std::make_shared<KeyFileCredentialStore>(
        QDir(locations.privateStorageFolder()).filePath(QStringLiteral("credentials")));
}
