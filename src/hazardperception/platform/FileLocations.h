#pragma once

#include <QString>

#include <memory>

// The folders the app works in: its own read-only files, its private storage and the device's
// cache, plus the application id that names its share of the cache. Tests point it at
// temporary folders.
class FileLocations
{
public:
    FileLocations(QString appFolder, QString privateStorageFolder, QString cacheFolder,
                  QString applicationId);
    virtual ~FileLocations() = default;

    const QString &appFolder() const { return m_appFolder; }
    const QString &privateStorageFolder() const { return m_privateStorageFolder; }
    const QString &cacheFolder() const { return m_cacheFolder; }
    const QString &applicationId() const { return m_applicationId; }

    // Asks the platform to leave the file out of device backups; false where it cannot mark it.
    virtual bool excludeFromBackup(const QString &path) const;
    // Takes away every right of others over the file or folder, never adding one for its owner;
    // false where the platform would not change it.
    bool restrictToOwner(const QString &path) const;
    // The same for a folder and everything in it, never through a link; false where any would not change.
    bool restrictTreeToOwner(const QString &folder) const;

    // The desktop's folders: beside the executable, and Qt's standard writable locations.
    static std::shared_ptr<FileLocations> standard();

private:
    QString m_appFolder;
    QString m_privateStorageFolder;
    QString m_cacheFolder;
    QString m_applicationId;
};
