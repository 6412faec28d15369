#pragma once

#include "classes/objects/HPTVideo.h"
#include "platform/View.h"
#include "platform/WebClient.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class AsyncFileWriter;

// Fetches every video file of the volume and of the introduction from the video service into the
// download folder, one after the other behind the busy indicator, or deletes the downloads again.
// A file counts only once it is written whole: the writer's own report decides, not the end of
// the answer.
class LZVideoFileManagementView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    // Which of the two groups shows: grpFilesArePresent or grpFilesNotPresent.
    Q_PROPERTY(bool filesArePresent READ filesArePresent NOTIFY filesArePresentChanged)

public:
    static const QString MESSAGE_DOWNLOAD_COMPLETE;
    static const QString MESSAGE_NETWORK_ERROR;
    static const QString MESSAGE_FILE_ERROR;
    static const QString MESSAGE_DELETING;
    static const QString MESSAGE_DELETED;
    static const QString MESSAGE_DELETE_ERROR;
    static constexpr int DELETE_DELAY_MS = 2000;
    // The introduction video, which asks for the profile fields in every volume.

    explicit LZVideoFileManagementView(QObject *parent = nullptr);

    bool filesArePresent() const { return m_filesArePresent; }

    // "Downloading file n of m", and on a second line the speed when one has been measured.
    static QString progressText(int fileNumber, int fileCount, int kbPerSecond);

    Q_INVOKABLE void downloadFiles();
    Q_INVOKABLE void deleteFiles();
    Q_INVOKABLE void showHelp();

    int numberOfVideosToDownload() const { return m_numberOfVideosToDownload; }
    int numberOfVideosDownloaded() const { return m_numberOfVideosDownloaded; }
    int kbPerSecond() const { return m_kbPerSecond; }

signals:
    void filesArePresentChanged();

protected:
    void created() override;

private:
    void refresh();
    void startNextFile();
    void onAnswerStarted();
    void onAnswerProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onAnswerFinished();
    void onFileWritten();
    void onFileComplete();
    void moveArrivedBytes();
    void checkFileComplete();
    void showProgress();
    void failRun(const QString &message);
    void dropStreams();
    void onDeleteTimer();

    bool m_filesArePresent = false;

    QList<HPTVideoPtr> m_videosToDownload;
    int m_numberOfVideosToDownload = 0;
    int m_numberOfVideosDownloaded = 0;
    HPTVideoPtr m_currentVideo;
    QString m_currentVideoFile;
    qint64 m_currentVideoFileSize = -1;
    qint64 m_startTimeForDownloadSpeed = 0;
    double m_startKbForDownloadSpeed = 0;
    int m_kbPerSecond = 0;
    bool m_answerEnded = false;
    bool m_finishing = false;

    QPointer<WebDownload> m_download;
    QPointer<AsyncFileWriter> m_writer;
    QTimer m_deleteTimer;
};
