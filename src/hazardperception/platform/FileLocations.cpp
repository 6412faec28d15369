#include "FileLocations.h"

#include "platform/BuildSettings.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

bool FileLocations::restrictToOwner(const QString &path) const
{
    constexpr QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions current = QFile::permissions(path);
    if (!(current & others))
        return true;
    // The user flags tell the caller's access, not the mode: the owner's flags alone are kept.
    return QFile::setPermissions(path, current & owner);
}

bool FileLocations::restrictTreeToOwner(const QString &folder) const
{
    const QFileInfo root(folder);
    if (!root.isDir() || root.isSymLink())
        return true;
    bool restricted = restrictToOwner(folder);
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // Changing a link's mode would change whatever it points at.
        if (!entry.isSymLink())
            restricted = restrictToOwner(entry.filePath()) && restricted;
    }
    return restricted;
}

std::shared_ptr<FileLocations> FileLocations::standard()
{
    // The id the device reports for the installed app names its download folder.
    const QString id = BuildSettings::applicationId();
    return std::make_shared<FileLocations>(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), id);
}
