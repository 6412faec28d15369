#pragma once

#include "platform/View.h"
#include "views/ViewCatalogue.h"
#include "webservice/VideoDownloadRun.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Fetches every video file of the volume and of the introduction from the video service into the
// download folder, one after the other behind the busy indicator, or deletes the downloads again.
// The download run does the fetching; this screen starts it and shows what it reports.
class LZVideoFileManagementView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    // Which of the two groups shows: grpFilesArePresent or grpFilesNotPresent.
    Q_PROPERTY(bool filesArePresent READ filesArePresent NOTIFY filesArePresentChanged)
    // Whether the delete button shows in grpFilesNotPresent too: some downloaded file is there.
    Q_PROPERTY(
        bool downloadedFilesArePresent READ downloadedFilesArePresent NOTIFY downloadedFilesArePresentChanged)

public:
    static const QString MESSAGE_DOWNLOAD_COMPLETE;
    static const QString MESSAGE_NETWORK_ERROR;
    static const QString MESSAGE_FILE_ERROR;
    static const QString MESSAGE_DELETING;
    static const QString MESSAGE_DELETED;
    static const QString MESSAGE_DELETE_ERROR;
    static constexpr int DELETE_DELAY_MS = 2000;

    explicit LZVideoFileManagementView(QObject *parent = nullptr);

    bool filesArePresent() const { return m_filesArePresent; }
    bool downloadedFilesArePresent() const { return m_downloadedFilesArePresent; }

    // "Downloading file n of m", and on a second line the speed when one has been measured.
    static QString progressText(int fileNumber, int fileCount, int kbPerSecond);

    Q_INVOKABLE void downloadFiles();
    Q_INVOKABLE void deleteFiles();
    Q_INVOKABLE void showHelp();

    int numberOfVideosToDownload() const { return m_run ? m_run->numberOfVideosToDownload() : 0; }
    int numberOfVideosDownloaded() const { return m_run ? m_run->numberOfVideosDownloaded() : 0; }
    int kbPerSecond() const { return m_run ? m_run->kbPerSecond() : 0; }

signals:
    void filesArePresentChanged();
    void downloadedFilesArePresentChanged();

protected:
    void created() override;

private:
    void refresh();
    void showProgress();
    void onRunCompleted();
    void onRunFailed(VideoDownloadRun::Failure failure, const QString &message);
    void endRun(const QString &message);
    void onDeleteTimer();

    bool m_filesArePresent = false;
    bool m_downloadedFilesArePresent = false;
    QPointer<VideoDownloadRun> m_run;
    QTimer m_deleteTimer;
};
HP_SCREEN(LZVideoFileManagementView)
