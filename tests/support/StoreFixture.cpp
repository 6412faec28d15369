/*
 * Runs an application object over temporary private and cache folders, and gives tests the means
 * to look at what it stored. Each restart replaces the application but keeps the folders, so a
 * test can check what one run leaves for the next. SideConnection reads and changes the database
 * file past the app, and makeVolume and makeCatalogue build clip data in memory.
 */
#include "StoreFixture.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

bool RecordingFileLocations::excludeFromBackup(const QString &path) const
{
    // Noted before the base class is called, so the list also holds paths whose exclusion failed.
    // The list is mutable because this override is const.
    excluded.append(path);
    return FileLocations::excludeFromBackup(path);
}

StoreFixture::StoreFixture() : StoreFixture(carriedAppFolder()) {}

StoreFixture::StoreFixture(const QString &appFolder)
{
    QDir().mkpath(privateFolder());
    QDir().mkpath(cacheFolder());
    restart(appFolder);
}

void StoreFixture::restart()
{
    restart(carriedAppFolder());
}

void StoreFixture::restart(const QString &appFolder)
{
    // The old application is destroyed before the new one is created, so the two never share the
    // folders. The new locations object starts with an empty list of excluded paths.
    app.reset();
    locations = std::make_shared<RecordingFileLocations>(appFolder, privateFolder(), cacheFolder(),
                                                         u"uk.example.hazardperception"_s);
    app = std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>();
    app->setFileLocations(locations);
}

QString StoreFixture::carriedAppFolder()
{
    return QString::fromUtf8(HP_APP_FOLDER);
}

QString StoreFixture::privateFolder() const
{
    return root.filePath(u"private"_s);
}

QString StoreFixture::cacheFolder() const
{
    return root.filePath(u"cache"_s);
}

QString StoreFixture::databasePath() const
{
    return QDir(privateFolder()).filePath(DAL::DATABASE_NAME);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An empty file gives an empty array, which keeps it apart from one that cannot be read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QString modeOf(const QString &path)
{
    struct stat status = {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return u"missing"_s;
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100600 becomes "600".
    return QString::number(status.st_mode & 07777, 8);
}

SideConnection::SideConnection(const QString &path)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error; SQLite would otherwise start a new,
    // empty database there.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the error text and must be
        // closed. The text is therefore copied first; the handle is null only when memory ran out.
        m_openError = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"out of memory"_s;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return;
    }
    // Waits up to 5000 ms for a lock held by another connection, such as the app's, before a
    // statement fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
}

SideConnection::~SideConnection()
{
    sqlite3_close_v2(m_db);
}

QString SideConnection::exec(const QString &sql)
{
    if (!m_db)
        return m_openError;
    char *message = nullptr;
    const int result = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    QString error;
    if (message)
        error = QString::fromUtf8(message);
    else if (result != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errstr(result));
    // SQLite allocated the message, so it must be freed with sqlite3_free, which accepts null.
    sqlite3_free(message);
    return error;
}

// Runs the first statement in the text, as sqlite3_prepare_v2 compiles no more than one. A query
// without rows gives an empty string.
QString SideConnection::dump(const QString &sql)
{
    if (!m_db)
        return u"error: "_s + m_openError;
    QStringList rows;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return u"error: "_s + QString::fromUtf8(sqlite3_errmsg(m_db));
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList values;
        // A NULL column has no text and joins as an empty value, so a row of 1, NULL and "a" reads
        // "1||a", the same as with an empty string.
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            values.append(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
        rows.append(values.join(u'|'));
    }
    sqlite3_finalize(statement);
    // The loop also ends on an error, so rows gathered before it are dropped and the error is
    // returned. sqlite3_errstr needs just the code, which outlives the finalized statement.
    if (result != SQLITE_DONE)
        return u"error: "_s + QString::fromUtf8(sqlite3_errstr(result));
    return rows.join(u'\n');
}

// Sorting by id makes the text comparable: equal contents give equal dumps, whatever order SQLite
// would return the rows in.
QString SideConnection::everything()
{
    return dump(u"SELECT * FROM users ORDER BY id"_s) + u'\n' +
           dump(u"SELECT * FROM userVideos ORDER BY id"_s) + u'\n' +
           dump(u"SELECT * FROM userVideoAttempts ORDER BY id"_s);
}

HPTVideoGroupPtr makeVolume(const QList<int> &hazardsPerClip, int firstId)
{
    auto group = std::make_shared<HPTVideoGroup>();
    group->id = 6;
    for (qsizetype i = 0; i < hazardsPerClip.size(); ++i) {
        auto link = std::make_shared<HPTVideoLink>();
        link->name = u"Clip %1"_s.arg(i + 1);
        link->sortOrder = double(i + 1);
        for (bool test : {true, false}) {
            const QString mode = test ? u"test"_s : u"learn"_s;
            auto video = std::make_shared<HPTVideo>();
            // With firstId 100, the first clip gets 100 for test and 101 for learn, the second 102
            // and 103.
            video->id = firstId + 2 * int(i) + (test ? 0 : 1);
            video->isTestClip = test;
            video->displayName = video->name = link->name;
            video->filenameWithExtButNoPath = u"clip%1_%2.mp4"_s.arg(i + 1).arg(mode);
            video->thumbnailImageFilenameWithExtButNoPath = u"clip%1_%2.png"_s.arg(i + 1).arg(mode);
            for (int h = 0; h < hazardsPerClip.at(i); ++h)
                video->scoringHazards.append(HPTScoringHazard{});
            (test ? link->testModeVideo : link->learnModeVideo) = video;
            // The link and the group's list share one video object, so a change made through
            // either shows in both.
            group->videos.append(video);
        }
        group->videoLinks.append(link);
    }
    return group;
}

QList<HPTVideoGroupPtr> makeCatalogue(HPTVideoGroupPtr introduction, HPTVideoGroupPtr volume)
{
    QList<HPTVideoGroupPtr> groups{std::move(introduction)};
    // Padding puts the volume at index VOLUME_NUMBER, with the introduction at 0. Were the number
    // 3, indexes 1 and 2 would hold empty groups, each its own object.
    while (groups.size() < VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER)
        groups.append(std::make_shared<HPTVideoGroup>());
    groups.append(std::move(volume));
    return groups;
}
