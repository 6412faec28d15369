/*
 * Downloads and deletes the video files and keeps two flags on what is on the device.
 * downloadFiles empties the folder, unseals the user's credentials and starts a VideoDownloadRun,
 * whose signals drive the busy indicator and lead to endRun. deleteFiles only shows the indicator
 * and starts a timer; the removal happens in onDeleteTimer. Both paths end with an alert and a
 * call to refresh, which reads the flags again.
 */
#include "LZVideoFileManagementView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QString LZVideoFileManagementView::MESSAGE_DOWNLOAD_COMPLETE =
    u"The videos have been downloaded successfully."_s;
const QString LZVideoFileManagementView::MESSAGE_NETWORK_ERROR =
    u"An error has occurred while downloading the videos:\n\nPlease check your Internet connection and try again."_s;
// Ends with a colon and a blank line because the text of the error is appended to it.
const QString LZVideoFileManagementView::MESSAGE_FILE_ERROR =
    u"An error has occurred while downloading the videos:\n\n"_s;
const QString LZVideoFileManagementView::MESSAGE_DELETING = u"Deleting files..."_s;
const QString LZVideoFileManagementView::MESSAGE_DELETED =
    u"The video files have been successfully deleted from your device."_s;
const QString LZVideoFileManagementView::MESSAGE_DELETE_ERROR =
    u"An error has occurred while deleting the video files:\n\n"_s;

LZVideoFileManagementView::LZVideoFileManagementView(QObject *parent) : View(parent)
{
    setTitle(u"Video File Management"_s);
    m_deleteTimer.setSingleShot(true);
    // The busy indicator shows for the whole delay, not a coarse timer's 5 % less.
    m_deleteTimer.setTimerType(Qt::PreciseTimer);
    m_deleteTimer.setInterval(DELETE_DELAY_MS);
    connect(&m_deleteTimer, &QTimer::timeout, this, &LZVideoFileManagementView::onDeleteTimer);
}

QString LZVideoFileManagementView::progressText(int fileNumber, int fileCount, int kbPerSecond)
{
    // File 3 of 12 at 850 KB/s gives "Downloading file 3 of 12" and, on the next line, "at 850
    // KB/s...". At a speed of 0 the second line is just "...".
    QString text =
        u"Downloading file "_s + QString::number(fileNumber) + u" of "_s + QString::number(fileCount) + u'\n';
    if (kbPerSecond > 0)
        text += u"at "_s + QString::number(kbPerSecond) + u" KB/s"_s;
    return text + u"..."_s;
}

void LZVideoFileManagementView::created()
{
    refresh();
}

void LZVideoFileManagementView::showHelp()
{
    navigator()->pushView<LZVideoFileManagementHelpView>();
}

void LZVideoFileManagementView::refresh()
{
    // The flags are reset and loaded again before the check, so that it does not rest on an
    // earlier load.
    AppUtils::resetFilePresentFlags();
    AppUtils::loadFilePresentFlags();
    const bool present = AppUtils::areAllFilesPresent();
    if (present != m_filesArePresent) {
        m_filesArePresent = present;
        emit filesArePresentChanged();
    }
    const QFileInfoList downloads = AppUtils::getAllDownloadedFiles();
    // Folders in the list do not count. One file is enough here, while the flag above needs the
    // full set, so after a broken download this one can be true and the other false.
    const bool downloaded = std::any_of(downloads.cbegin(), downloads.cend(),
                                        [](const QFileInfo &entry) { return entry.isFile(); });
    if (downloaded != m_downloadedFilesArePresent) {
        m_downloadedFilesArePresent = downloaded;
        emit downloadedFilesArePresentChanged();
    }
}

void LZVideoFileManagementView::downloadFiles()
{
    // A download starts from an emptied folder; if the emptying fails, nothing is fetched.
    if (DALResult<void> cleared = AppUtils::clearDownloadFolder(); !cleared) {
        endRun(MESSAGE_FILE_ERROR + cleared.error());
        return;
    }
    auto *app = AppUtils::Application();
    DALResult<UserCredentials> credentials = UserCredentials::unseal(app->dal(), app->currentUser());
    // No run is made without credentials. The folder has been emptied by now, so endRun has to
    // read the flags again here too.
    if (!credentials) {
        endRun(MESSAGE_FILE_ERROR + credentials.error());
        return;
    }
    QList<VideoDownloadRun::File> files;
    for (const HPTVideoPtr &video : AppUtils::getVideoListForCurrentVolume())
        files.append({video->id, AppUtils::getDownloadedVideoFilePath(*video)});
    // An earlier run is deleted later by the event loop, and m_run moves on to the new one.
    if (m_run)
        m_run->deleteLater();
    m_run = app->makeVideoDownloadRun(this);
    // Connected before start, so that a signal sent during start is not missed.
    connect(m_run, &VideoDownloadRun::progressChanged, this, &LZVideoFileManagementView::showProgress);
    connect(m_run, &VideoDownloadRun::completed, this, &LZVideoFileManagementView::onRunCompleted);
    connect(m_run, &VideoDownloadRun::failed, this, &LZVideoFileManagementView::onRunFailed);
    m_run->start(std::move(files), std::move(credentials.value()));
}

void LZVideoFileManagementView::showProgress()
{
    auto *app = AppUtils::Application();
    // The file on its way is one past those done: with 4 of 20 downloaded, the text says file 5 of
    // 20.
    app->showBusyIndicator(progressText(m_run->numberOfVideosDownloaded() + 1,
                                        m_run->numberOfVideosToDownload(), m_run->kbPerSecond()));
    if (BusyIndicatorPopup *busy = app->busyIndicatorPopup())
        busy->setProgress(m_run->fileProgress(), m_run->runProgress());
}

void LZVideoFileManagementView::onRunCompleted()
{
    endRun(MESSAGE_DOWNLOAD_COMPLETE);
}

void LZVideoFileManagementView::onRunFailed(VideoDownloadRun::Failure failure, const QString &message)
{
    // A network failure shows fixed advice and leaves the run's message out; other failures append
    // it.
    endRun(failure == VideoDownloadRun::Failure::Network ? MESSAGE_NETWORK_ERROR
                                                         : MESSAGE_FILE_ERROR + message);
}

// Completion, failure and the early exits of downloadFiles all come through here, so the flags are
// read again however a download ends.
void LZVideoFileManagementView::endRun(const QString &message)
{
    AppUtils::Application()->alert(message);
    refresh();
}

void LZVideoFileManagementView::deleteFiles()
{
    // The removal waits for the timer so that control returns to the event loop and the indicator
    // can be drawn first. Another call during the delay restarts the timer and does not add a
    // second removal.
    AppUtils::Application()->showBusyIndicator(MESSAGE_DELETING);
    m_deleteTimer.start();
}

void LZVideoFileManagementView::onDeleteTimer()
{
    const DALResult<void> cleared = AppUtils::clearDownloadFolder();
    AppUtils::Application()->alert(cleared ? MESSAGE_DELETED : MESSAGE_DELETE_ERROR + cleared.error());
    // Needed after a failure too, since some files may be gone by then.
    refresh();
}
