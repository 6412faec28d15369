/*
 * Works through a queue of video files with one download and one writer at a time, driven by their
 * signals. startNextFile opens both; moveArrivedBytes carries bytes from the reply to the writer,
 * and is called on arrivals as well as on writes, so either side can restart a paused flow.
 * checkFileComplete asks the writer to finish, and the writer's finished signal leads through
 * onFileComplete to the next file. However a run ends, the queue is empty and the credentials are
 * dropped.
 */
#include "VideoDownloadRun.h"

#include "classes/DateUtils.h"
#include "platform/AsyncFileWriter.h"
#include "webservice/WebClient.h"
#include "webservice/WebServiceProtocol.h"

#include <QFile>

using namespace Qt::StringLiterals;

// A whole piece must fit in the reply, or the run would wait for bytes the network holds back.
static_assert(VideoDownloadRun::PIECE_BYTES < WebClient::DOWNLOAD_READ_BUFFER_BYTES);

VideoDownloadRun::VideoDownloadRun(WebClient &client, QString videoServiceBaseUrl, int volumeNumber,
                                   QObject *parent)
    : QObject(parent), m_client(client), m_videoServiceBaseUrl(std::move(videoServiceBaseUrl)),
      m_volumeNumber(volumeNumber)
{}

VideoDownloadRun::~VideoDownloadRun()
{
    cancel();
}

qreal VideoDownloadRun::fileProgress() const
{
    // The size is -1 until announced, and stays so for an answer without a length; progress is
    // then 0.
    return m_writer && m_currentVideoFileSize > 0
               ? qreal(m_writer->bytesWritten()) / qreal(m_currentVideoFileSize)
               : 0;
}

qreal VideoDownloadRun::runProgress() const
{
    // With 1 of 4 videos done and the second half written, this is (1 + 0.5) / 4 = 0.375.
    return m_numberOfVideosToDownload > 0
               ? (m_numberOfVideosDownloaded + fileProgress()) / m_numberOfVideosToDownload
               : 0;
}

void VideoDownloadRun::start(QList<File> files, UserCredentials credentials)
{
    // Must come before the assignments, since it clears the queue and the credentials.
    cancel();
    m_credentials = std::move(credentials);
    m_videosToDownload = std::move(files);
    m_numberOfVideosToDownload = int(m_videosToDownload.size());
    m_numberOfVideosDownloaded = 0;
    m_running = true;
    startNextFile();
}

void VideoDownloadRun::cancel()
{
    if (!m_running)
        return;
    dropStreams();
    forgetCurrentFile();
    m_videosToDownload.clear();
    m_credentials = {};
    m_running = false;
}

void VideoDownloadRun::startNextFile()
{
    // The state is settled before the signal, so a slot may start the next run.
    if (m_videosToDownload.isEmpty()) {
        m_running = false;
        m_credentials = {};
        emit completed();
        return;
    }
    // The file stays at the head of the queue until onFileComplete removes it.
    const File &file = m_videosToDownload.first();
    m_currentVideoFile = file.targetPath;
    m_currentVideoFileSize = -1;
    m_kbPerSecond = 0;
    m_answerEnded = false;
    m_emptyingReply = false;
    m_sinceMoved.start();
    m_finishing = false;
    emit progressChanged();

    if (m_currentVideoFile.isEmpty()) {
        fail(Failure::File,
             u"There is no place on this device for the file of video "_s + QString::number(file.videoId));
        return;
    }
    // An older copy goes before the fetch, so a failed run leaves no file at this path.
    QFile::remove(m_currentVideoFile);
    dropStreams();

    m_writer = new AsyncFileWriter(m_currentVideoFile, this);
    connect(m_writer, &AsyncFileWriter::progress, this, &VideoDownloadRun::onFileWritten);
    connect(m_writer, &AsyncFileWriter::finished, this, &VideoDownloadRun::onFileComplete);
    connect(m_writer, &AsyncFileWriter::failed, this,
            [this](const QString &message) { fail(Failure::File, message); });

    m_download = m_client.download(
        WebServiceProtocol::address(m_videoServiceBaseUrl, WebServiceProtocol::GET_VIDEO_FILE),
        WebServiceProtocol::videoFileFields(m_credentials.username, m_credentials.password, file.videoId,
                                            m_volumeNumber));
    m_download->setParent(this);
    connect(m_download, &WebDownload::started, this, &VideoDownloadRun::onAnswerStarted);
    connect(m_download, &WebDownload::progress, this, &VideoDownloadRun::onAnswerProgress);
    connect(m_download, &WebDownload::finished, this, &VideoDownloadRun::onAnswerFinished);
    connect(m_download, &WebDownload::failed, this,
            [this](const QString &message) { fail(Failure::Network, message); });
    // Opened once both streams are connected, so that no report from the writer is missed.
    m_writer->open();
}

void VideoDownloadRun::onAnswerStarted()
{
    // The clock starts with the answer, so the wait for the service does not lower the measured
    // speed.
    m_startTimeForDownloadSpeed = DateUtils::nowMSecsSinceEpoch();
    m_startKbForDownloadSpeed = 0;
}

void VideoDownloadRun::onAnswerProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    m_currentVideoFileSize = bytesTotal;
    moveArrivedBytes();
    if (bytesTotal <= 0)
        return;
    const double kilobytes = double(bytesReceived) / 1024;
    const double seconds = double(DateUtils::nowMSecsSinceEpoch() - m_startTimeForDownloadSpeed) / 1000;
    // Two reports within the same millisecond would otherwise divide by zero.
    if (kilobytes - m_startKbForDownloadSpeed <= 0 || seconds <= 0)
        return;
    // An average since the answer began: 3072 KB after 1.5 seconds gives 2048.
    m_kbPerSecond = int((kilobytes - m_startKbForDownloadSpeed) / seconds);
    emit progressChanged();
}

void VideoDownloadRun::onAnswerFinished()
{
    // Set before the move, because the last bytes are usually less than a whole piece and would
    // otherwise be held back.
    m_answerEnded = true;
    moveArrivedBytes();
    // An empty answer is never written to, so the writer would never report it.
    checkFileComplete();
}

void VideoDownloadRun::moveArrivedBytes()
{
    if (!m_download || !m_writer || m_finishing)
        return;
    // Small arrivals wait: 300 KiB that come 40 ms after the last move stay in the reply until a
    // whole piece is there or the interval has passed.
    if (!m_answerEnded && !m_emptyingReply && m_download->bytesAvailable() < PIECE_BYTES &&
        !m_sinceMoved.hasExpired(MOVE_INTERVAL_MS))
        return;
    // In pieces, so that the writer never holds much more than its bound.
    while (m_writer->pendingBytes() < MAX_PENDING_BYTES && m_download->bytesAvailable() > 0) {
        // The bound is tested before each piece, so just under 4 MiB pending can grow by one more
        // piece, to just under 5 MiB.
        m_writer->append(m_download->takeAvailable(PIECE_BYTES));
        m_sinceMoved.start();
    }
    // Stays true when the writer's bound stopped the loop, so the next call goes on without
    // waiting for a whole piece.
    m_emptyingReply = m_download->bytesAvailable() > 0;
}

void VideoDownloadRun::onFileWritten()
{
    // A finished write makes room below the bound, which resumes a paused transfer even if nothing
    // new arrives.
    moveArrivedBytes();
    emit progressChanged();
    checkFileComplete();
}

void VideoDownloadRun::checkFileComplete()
{
    // Bytes still in the reply or the writer mean that the file is not yet whole.
    if (!m_writer || m_finishing || m_writer->pendingBytes() > 0 ||
        (m_download && m_download->bytesAvailable() > 0))
        return;
    // Without an announced length the file is whole when the answer has ended.
    const bool whole =
        m_currentVideoFileSize >= 0 ? m_writer->bytesWritten() == m_currentVideoFileSize : m_answerEnded;
    if (!whole)
        return;
    // Set first, so that later reports neither move bytes nor finish the file twice. With an
    // announced length this can come before the answer's end is reported, hence the disconnect.
    m_finishing = true;
    if (m_download) {
        m_download->disconnect(this);
        m_download->abort();
    }
    m_writer->finish();
}

void VideoDownloadRun::onFileComplete()
{
    dropStreams();
    m_videosToDownload.removeFirst();
    // The file's share passes from fileProgress to the count, so the first of 4 files leaves
    // runProgress at 0.25 instead of counting twice.
    ++m_numberOfVideosDownloaded;
    m_currentVideoFile.clear();
    m_currentVideoFileSize = -1;
    startNextFile();
}

void VideoDownloadRun::fail(Failure failure, const QString &message)
{
    // Everything is cleared before the signal, so a slot that starts a new run keeps its state.
    dropStreams();
    forgetCurrentFile();
    m_videosToDownload.clear();
    m_credentials = {};
    m_running = false;
    emit failed(failure, message);
}

void VideoDownloadRun::forgetCurrentFile()
{
    // Files completed earlier are not touched, since onFileComplete clears the path.
    if (!m_currentVideoFile.isEmpty())
        QFile::remove(m_currentVideoFile);
    m_currentVideoFile.clear();
    m_currentVideoFileSize = -1;
}

void VideoDownloadRun::dropStreams()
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
