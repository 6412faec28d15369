#pragma once

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/DAL.h"
#include "platform/FileLocations.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct sqlite3;

// File locations over given folders that also note which files were marked for backup exclusion.
class RecordingFileLocations : public FileLocations
{
public:
    using FileLocations::FileLocations;
    bool excludeFromBackup(const QString &path) const override;
    mutable QStringList excluded;
};

// An application object whose private storage and cache are temporary folders; its own folder is
// the build's carried files unless another is given.
class StoreFixture
{
public:
    StoreFixture();
    explicit StoreFixture(const QString &appFolder);

    // A new application object over the same folders: the next run of the app.
    void restart();
    void restart(const QString &appFolder);

    // The build's app folder: the carried metadata, pictures, clips and prepared database.
    static QString carriedAppFolder();

    QString privateFolder() const;
    QString cacheFolder() const;
    QString databasePath() const;
    DAL &dal() { return app->dal(); }

    QTemporaryDir root;
    std::shared_ptr<RecordingFileLocations> locations;
    std::unique_ptr<VELKHazardPerceptionVideoPlayerMobile2> app;
};

// The file's bytes, or a text no file of the tests holds.
QByteArray contentOf(const QString &path);

// The file's or folder's mode in octal ("600"), or "missing".
QString modeOf(const QString &path);

// A second connection of the test's own, to look at and tamper with the working copy. A file it
// cannot open fails every statement, so that no tampering is taken as done when it was not.
class SideConnection
{
public:
    explicit SideConnection(const QString &path);
    ~SideConnection();
    SideConnection(const SideConnection &) = delete;
    SideConnection &operator=(const SideConnection &) = delete;

    // Runs statements without parameters; the error text, empty on success.
    QString exec(const QString &sql);
    // Every row of a query, each as its values joined by "|", the rows joined by newlines; on a
    // failure "error: " and the error text.
    QString dump(const QString &sql);
    QString everything();

private:
    sqlite3 *m_db = nullptr;
    QString m_openError;
};

// A volume group whose clips have the given numbers of scoring hazards; clip i has test video id
// firstId + 2i and learn video id firstId + 2i + 1.
HPTVideoGroupPtr makeVolume(const QList<int> &hazardsPerClip, int firstId = 100);

// A catalogue with the given introduction and volume at their places and empty categories between.
QList<HPTVideoGroupPtr> makeCatalogue(HPTVideoGroupPtr introduction, HPTVideoGroupPtr volume);
