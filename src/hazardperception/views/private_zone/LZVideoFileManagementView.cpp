#include "LZVideoFileManagementView.h"

#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/DateUtils.h"
#include "classes/WebServiceProtocol.h"
#include "platform/AsyncFileWriter.h"
#include "platform/ViewNavigator.h"
#include "views/HelpView.h"

#include <QFile>

using namespace Qt::StringLiterals;

const QString LZVideoFileManagementView::MESSAGE_DOWNLOAD_COMPLETE =
    u"The videos have been downloaded successfully."_s;
const QString LZVideoFileManagementView::MESSAGE_NETWORK_ERROR =
    u"An error has occurred while downloading the videos:\n\nPlease check your Internet connection and try again."_s;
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
    AppUtils::resetFilePresentFlags();
    AppUtils::loadFilePresentFlags();
    const bool present = AppUtils::areAllFilesPresent();
    if (present == m_filesArePresent)
        return;
    m_filesArePresent = present;
    emit filesArePresentChanged();
}

void LZVideoFileManagementView::downloadFiles()
{
    if (DALResult<void> cleared = AppUtils::clearDownloadFolder(); !cleared) {
        failRun(MESSAGE_FILE_ERROR + cleared.error());
        return;
    }
    m_videosToDownload = AppUtils::getVideoListForCurrentVolume();
    m_numberOfVideosToDownload = int(m_videosToDownload.size());
    m_numberOfVideosDownloaded = 0;
    startNextFile();
}

void LZVideoFileManagementView::startNextFile()
{
    auto *app = AppUtils::Application();
    if (m_videosToDownload.isEmpty()) {
        app->alert(MESSAGE_DOWNLOAD_COMPLETE);
        refresh();
        return;
    }
    m_currentVideo = m_videosToDownload.first();
    m_currentVideoFile = AppUtils::getDownloadedVideoFilePath(*m_currentVideo);
    m_currentVideoFileSize = -1;
    m_kbPerSecond = 0;
    m_answerEnded = false;
    m_finishing = false;
    showProgress();

    if (m_currentVideoFile.isEmpty()) {
        failRun(MESSAGE_FILE_ERROR + u"There is no place on this device for the file of video "_s +
                QString::number(m_currentVideo->id));
        return;
    }
    const User2 *user = app->currentUser();
    DALResult<QString> password = user ? app->dal().unsealPassword(user->password())
                                       : DALResult<QString>(DALError{u"Nobody is signed in"_s});
    if (!password) {
        failRun(MESSAGE_FILE_ERROR + password.error());
        return;
    }
    QFile::remove(m_currentVideoFile);
    dropStreams();

    m_writer = new AsyncFileWriter(m_currentVideoFile, this);
    connect(m_writer, &AsyncFileWriter::progress, this, &LZVideoFileManagementView::onFileWritten);
    connect(m_writer, &AsyncFileWriter::finished, this, &LZVideoFileManagementView::onFileComplete);
    connect(m_writer, &AsyncFileWriter::failed, this,
            [this](const QString &message) { failRun(MESSAGE_FILE_ERROR + message); });

    m_download = app->webClient().download(
        WebServiceProtocol::address(app->videoServiceBaseUrl(), WebServiceProtocol::GET_VIDEO_FILE),
        WebServiceProtocol::videoFileFields(user->username(), password.value(), m_currentVideo->id,
                                            VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER));
    m_download->setParent(this);
    connect(m_download, &WebDownload::started, this, &LZVideoFileManagementView::onAnswerStarted);
    connect(m_download, &WebDownload::progress, this, &LZVideoFileManagementView::onAnswerProgress);
    connect(m_download, &WebDownload::finished, this, &LZVideoFileManagementView::onAnswerFinished);
    connect(m_download, &WebDownload::failed, this, [this] { failRun(MESSAGE_NETWORK_ERROR); });
    m_writer->open();
}

void LZVideoFileManagementView::onAnswerStarted()
{
    m_startTimeForDownloadSpeed = DateUtils::nowMSecsSinceEpoch();
    m_startKbForDownloadSpeed = 0;
}

void LZVideoFileManagementView::onAnswerProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    m_currentVideoFileSize = bytesTotal;
    moveArrivedBytes();
    if (bytesTotal <= 0)
        return;
    const double kilobytes = double(bytesReceived) / 1024;
    const double seconds = double(DateUtils::nowMSecsSinceEpoch() - m_startTimeForDownloadSpeed) / 1000;
    if (kilobytes - m_startKbForDownloadSpeed <= 0 || seconds <= 0)
        return;
    m_kbPerSecond = int((kilobytes - m_startKbForDownloadSpeed) / seconds);
    showProgress();
}

void LZVideoFileManagementView::onAnswerFinished()
{
    m_answerEnded = true;
    moveArrivedBytes();
    // An empty answer is never written to, so the writer would never report it.
    checkFileComplete();
}

void LZVideoFileManagementView::moveArrivedBytes()
{
    if (m_download && m_writer)
        m_writer->append(m_download->takeAvailable());
}

void LZVideoFileManagementView::onFileWritten()
{
    showProgress();
    checkFileComplete();
}

void LZVideoFileManagementView::checkFileComplete()
{
    if (!m_writer || m_finishing || m_writer->pendingBytes() > 0)
        return;
    // Without an announced length the file is whole when the answer has ended.
    const bool whole =
        m_currentVideoFileSize >= 0 ? m_writer->bytesWritten() == m_currentVideoFileSize : m_answerEnded;
    if (!whole)
        return;
    m_finishing = true;
    if (m_download) {
        m_download->disconnect(this);
        m_download->abort();
    }
    m_writer->finish();
}

void LZVideoFileManagementView::onFileComplete()
{
    dropStreams();
    m_videosToDownload.removeFirst();
    ++m_numberOfVideosDownloaded;
    m_currentVideo.reset();
    m_currentVideoFile.clear();
    m_currentVideoFileSize = -1;
    startNextFile();
}

void LZVideoFileManagementView::showProgress()
{
    auto *app = AppUtils::Application();
    app->showBusyIndicator(
        progressText(m_numberOfVideosDownloaded + 1, m_numberOfVideosToDownload, m_kbPerSecond));
    const qreal item = m_writer && m_currentVideoFileSize > 0
                           ? qreal(m_writer->bytesWritten()) / qreal(m_currentVideoFileSize)
                           : 0;
    const qreal run =
        m_numberOfVideosToDownload > 0 ? (m_numberOfVideosDownloaded + item) / m_numberOfVideosToDownload : 0;
    if (BusyIndicatorPopup *busy = app->busyIndicatorPopup())
        busy->setProgress(item, run);
}

void LZVideoFileManagementView::failRun(const QString &message)
{
    dropStreams();
    if (!m_currentVideoFile.isEmpty())
        QFile::remove(m_currentVideoFile);
    m_videosToDownload.clear();
    m_currentVideo.reset();
    m_currentVideoFile.clear();
    m_currentVideoFileSize = -1;
    AppUtils::Application()->alert(message);
    refresh();
}

void LZVideoFileManagementView::dropStreams()
{
    // Both may be reporting right now; they go once control is back in the event loop, and say
    // nothing more until then. The writer removes its unfinished file as it goes.
    if (m_download) {
        m_download->disconnect(this);
        m_download->abort();
        m_download->deleteLater();
        m_download = nullptr;
    }
    if (m_writer) {
        m_writer->disconnect(this);
        m_writer->deleteLater();
        m_writer = nullptr;
    }
}

void LZVideoFileManagementView::deleteFiles()
{
    AppUtils::Application()->showBusyIndicator(MESSAGE_DELETING);
    m_deleteTimer.start();
}

void LZVideoFileManagementView::onDeleteTimer()
{
    const DALResult<void> cleared = AppUtils::clearDownloadFolder();
    AppUtils::Application()->alert(cleared ? MESSAGE_DELETED : MESSAGE_DELETE_ERROR + cleared.error());
    refresh();
}
