#include "FileLocations.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

#include <sys/xattr.h>

FileLocations::FileLocations(QString appFolder, QString privateStorageFolder, QString cacheFolder,
                             QString applicationId)
    : m_appFolder(std::move(appFolder)), m_privateStorageFolder(std::move(privateStorageFolder)),
      m_cacheFolder(std::move(cacheFolder)), m_applicationId(std::move(applicationId))
{}

bool FileLocations::excludeFromBackup(const QString &path) const
{
    // The desktop's counterpart of a phone's backup flag: the XDG attribute backup tools honour.
    static constexpr char name[] = "user.xdg.robots.backup";
    static constexpr char value[] = "false";
    return setxattr(QFile::encodeName(path).constData(), name, value, sizeof value - 1, 0) == 0;
}

std::shared_ptr<FileLocations> FileLocations::standard()
{
    // Reverse-domain form, as phones name installed apps.
    QStringList parts = QCoreApplication::organizationDomain().split(u'.', Qt::SkipEmptyParts);
    std::reverse(parts.begin(), parts.end());
    parts.append(QCoreApplication::applicationName());
    const QString id = parts.join(u'.');
    return std::make_shared<FileLocations>(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), id);
}
