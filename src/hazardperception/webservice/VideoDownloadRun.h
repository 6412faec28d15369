#pragma once

#include "webservice/UserCredentials.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class AsyncFileWriter;
class WebClient;
class WebDownload;

// Fetches video files from the video service one after the other, each into a temporary file
// that is renamed to its target once whole. It has no screen: it reports its progress, its end and
// its failure by signals, and the file management screen shows them. A file counts only once it
// is written whole: the writer's own report decides, not the end of the answer. A failure ends
// the run, removes the file being fetched and keeps those completed before it. Memory stays
// bounded however slow the disk: the reply holds a few MiB at most, and is not read while the
// writer is behind, so the network itself waits.
class VideoDownloadRun : public QObject
{
    Q_OBJECT

public:
    struct File
    {
        int videoId = 0;
        // Empty when the device has no place for it, which fails the run when its turn comes.
        QString targetPath;
    };
    enum class Failure
    {
        Network, // no whole answer came, or the service refused
        File,    // the file could not be written; the message is the platform's
    };
    Q_ENUM(Failure)

    // Reading from the network pauses while the writer holds this much not yet written.
    static constexpr qint64 MAX_PENDING_BYTES = 4 * 1024 * 1024;
    // The most handed to the writer at once. While the answer comes, bytes are moved once a whole
    // piece has arrived (or MOVE_INTERVAL_MS has passed, so a slow link still shows its progress),
    // and then until the reply is empty: Qt lets the network read on only into an empty reply, and
    // emptying it at every small arrival costs a fast link much of its speed.
    static constexpr qint64 PIECE_BYTES = 1024 * 1024;
    static constexpr qint64 MOVE_INTERVAL_MS = 100;

    VideoDownloadRun(WebClient &client, QString videoServiceBaseUrl, int volumeNumber,
                     QObject *parent = nullptr);
    ~VideoDownloadRun() override;

    // Starts fetching the files in order; a run under way is dropped first.
    void start(QList<File> files, UserCredentials credentials);
    // Ends the run under way without a report; the file being fetched is removed.
    void cancel();
    bool isRunning() const { return m_running; }

    int numberOfVideosToDownload() const { return m_numberOfVideosToDownload; }
    int numberOfVideosDownloaded() const { return m_numberOfVideosDownloaded; }
    // Kilobytes per second since the present file's answer began; 0 until measured.
    int kbPerSecond() const { return m_kbPerSecond; }
    // How much of the present file, and of the whole run, is written: 0 to 1.
    qreal fileProgress() const;
    qreal runProgress() const;

signals:
    // A new file has started, the speed was measured again, or bytes were written.
    void progressChanged();
    void completed();
    void failed(VideoDownloadRun::Failure failure, const QString &message);

private:
    void startNextFile();
    void onAnswerStarted();
    void onAnswerProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onAnswerFinished();
    void onFileWritten();
    void onFileComplete();
    void moveArrivedBytes();
    void checkFileComplete();
    void fail(Failure failure, const QString &message);
    void dropStreams();
    void forgetCurrentFile();

    WebClient &m_client;
    QString m_videoServiceBaseUrl;
    int m_volumeNumber;
    UserCredentials m_credentials;

    QList<File> m_videosToDownload;
    int m_numberOfVideosToDownload = 0;
    int m_numberOfVideosDownloaded = 0;
    QString m_currentVideoFile;
    qint64 m_currentVideoFileSize = -1;
    qint64 m_startTimeForDownloadSpeed = 0;
    double m_startKbForDownloadSpeed = 0;
    int m_kbPerSecond = 0;
    bool m_answerEnded = false;
    // Bytes were moved and the reply is not yet empty.
    bool m_emptyingReply = false;
    QElapsedTimer m_sinceMoved;
    bool m_finishing = false;
    bool m_running = false;

    QPointer<WebDownload> m_download;
    QPointer<AsyncFileWriter> m_writer;
};
