#pragma once

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/DAL.h"
#include "platform/FileLocations.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

// File locations over given folders that also note which files were marked for backup exclusion.
class RecordingFileLocations : public FileLocations
{
public:
    using FileLocations::FileLocations;
    bool excludeFromBackup(const QString &path) const override
    {
        excluded.append(path);
        return FileLocations::excludeFromBackup(path);
    }
    mutable QStringList excluded;
};

// An application object whose private storage and cache are temporary folders; its own folder is
// the build's carried files unless another is given.
class StoreFixture
{
public:
    explicit StoreFixture(const QString &appFolder = QString::fromUtf8(HP_APP_FOLDER))
    {
        QDir().mkpath(privateFolder());
        QDir().mkpath(cacheFolder());
        restart(appFolder);
    }

    // A new application object over the same folders: the next run of the app.
    void restart(const QString &appFolder = QString::fromUtf8(HP_APP_FOLDER))
    {
        using namespace Qt::StringLiterals;

        app.reset();
        locations = std::make_shared<RecordingFileLocations>(appFolder, privateFolder(), cacheFolder(),
                                                             u"uk.example.hazardperception"_s);
        app = std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>();
        app->setFileLocations(locations);
    }

    QString privateFolder() const
    {
        using namespace Qt::StringLiterals;
        return root.filePath(u"private"_s);
    }
    QString cacheFolder() const
    {
        using namespace Qt::StringLiterals;
        return root.filePath(u"cache"_s);
    }
    QString databasePath() const { return QDir(privateFolder()).filePath(DAL::DATABASE_NAME); }
    DAL &dal() { return app->dal(); }

    QTemporaryDir root;
    std::shared_ptr<RecordingFileLocations> locations;
    std::unique_ptr<VELKHazardPerceptionVideoPlayerMobile2> app;
};

// The file's bytes, or a text no file of the tests holds.
inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The file's or folder's mode in octal ("600"), or "missing".
inline QString modeOf(const QString &path)
{
    using namespace Qt::StringLiterals;

    struct stat status = {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return u"missing"_s;
    return QString::number(status.st_mode & 07777, 8);
}

// A second connection of the test's own, to look at and tamper with the working copy.
class SideConnection
{
public:
    explicit SideConnection(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~SideConnection() { sqlite3_close_v2(m_db); }
    SideConnection(const SideConnection &) = delete;
    SideConnection &operator=(const SideConnection &) = delete;

    // Runs statements without parameters; the error text, empty on success.
    QString exec(const QString &sql)
    {
        char *message = nullptr;
        sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        const QString error = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        return error;
    }

    // Every row of a query, each as its values joined by "|", the rows joined by newlines.
    QString dump(const QString &sql)
    {
        using namespace Qt::StringLiterals;

        QStringList rows;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return u"error: "_s + QString::fromUtf8(sqlite3_errmsg(m_db));
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                values.append(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
            rows.append(values.join(u'|'));
        }
        sqlite3_finalize(statement);
        return rows.join(u'\n');
    }

    QString everything()
    {
        using namespace Qt::StringLiterals;

        return dump(u"SELECT * FROM users ORDER BY id"_s) + u'\n' +
               dump(u"SELECT * FROM userVideos ORDER BY id"_s) + u'\n' +
               dump(u"SELECT * FROM userVideoAttempts ORDER BY id"_s);
    }

private:
    sqlite3 *m_db = nullptr;
};

// A volume group whose clips have the given numbers of scoring hazards; clip i has test video id
// firstId + 2i and learn video id firstId + 2i + 1.
inline HPTVideoGroupPtr makeVolume(const QList<int> &hazardsPerClip, int firstId = 100)
{
    using namespace Qt::StringLiterals;

    auto group = std::make_shared<HPTVideoGroup>();
    group->id = 6;
    for (qsizetype i = 0; i < hazardsPerClip.size(); ++i) {
        auto link = std::make_shared<HPTVideoLink>();
        link->name = u"Clip %1"_s.arg(i + 1);
        link->sortOrder = double(i + 1);
        for (bool test : {true, false}) {
            const QString mode = test ? u"test"_s : u"learn"_s;
            auto video = std::make_shared<HPTVideo>();
            video->id = firstId + 2 * int(i) + (test ? 0 : 1);
            video->isTestClip = test;
            video->displayName = video->name = link->name;
            video->filenameWithExtButNoPath = u"clip%1_%2.mp4"_s.arg(i + 1).arg(mode);
            video->thumbnailImageFilenameWithExtButNoPath = u"clip%1_%2.png"_s.arg(i + 1).arg(mode);
            for (int h = 0; h < hazardsPerClip.at(i); ++h)
                video->scoringHazards.append(HPTScoringHazard{});
            (test ? link->testModeVideo : link->learnModeVideo) = video;
            group->videos.append(video);
        }
        group->videoLinks.append(link);
    }
    return group;
}

// A catalogue with the given introduction and volume at their places and empty categories between.
inline QList<HPTVideoGroupPtr> makeCatalogue(HPTVideoGroupPtr introduction, HPTVideoGroupPtr volume)
{
    QList<HPTVideoGroupPtr> groups{std::move(introduction)};
    while (groups.size() < VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER)
        groups.append(std::make_shared<HPTVideoGroup>());
    groups.append(std::move(volume));
    return groups;
}
