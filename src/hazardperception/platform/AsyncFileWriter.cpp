#include "AsyncFileWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <memory>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
std::atomic<qint64> g_writeRateForTests{0};

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString describe(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

// Makes the folder and those missing above it, each for its owner alone whatever the umask.
void makeFolders(const std::filesystem::path &folder, std::error_code &error)
{
    if (folder.empty())
        return;
    // There already (or not to be read, which the caller is told of).
    if (std::filesystem::status(folder, error).type() != std::filesystem::file_type::not_found)
        return;
    error.clear();
    makeFolders(folder.parent_path(), error);
    if (!error && std::filesystem::create_directory(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
}

// Lives on the writer's own thread; every call arrives queued, in order.
class FileWriterWorker : public QObject
{
    Q_OBJECT

public:
    FileWriterWorker(const QString &targetPath, std::shared_ptr<std::atomic_bool> cancelled)
        : m_partPath(targetPath + u".part"_s), m_targetPath(targetPath), m_file(m_partPath),
          m_cancelled(std::move(cancelled)), m_rate(g_writeRateForTests)
    {
        m_clock.start();
    }

    ~FileWriterWorker() override
    {
        if (m_file.isOpen()) {
            m_file.close();
            m_file.remove();
        }
    }

    void open()
    {
        std::error_code error;
        makeFolders(nativePath(m_targetPath).parent_path(), error);
        if (error)
            return fail(describe(error));
        // What a killed run left behind is of no use: the file starts again from its first byte.
        std::filesystem::remove(nativePath(m_partPath), error);
        if (error)
            return fail(describe(error));
        // The owner's alone, whatever the umask: another user who could change a clip could make it
        // play and score against another clip's windows.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                         QFile::ReadOwner | QFile::WriteOwner))
            return fail(m_file.errorString());
    }

    void write(const QByteArray &bytes)
    {
        if (m_failed || *m_cancelled)
            return;
        // A short write is retried, so that a refusal comes with the platform's reason.
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 wrote = m_file.write(bytes.constData() + done, bytes.size() - done);
            if (wrote <= 0)
                return fail(m_file.errorString());
            done += wrote;
        }
        m_written += bytes.size();
        startWriteBack();
        if (m_rate > 0) {
            const qint64 due = m_written * 1000 / m_rate;
            if (due > m_clock.elapsed())
                QThread::msleep(static_cast<unsigned long>(due - m_clock.elapsed()));
        }
        emit written(m_written);
    }

    void finish()
    {
        if (m_failed || *m_cancelled)
            return;
        if (::fsync(m_file.handle()) != 0)
            return fail(describe(std::error_code(errno, std::generic_category())));
        std::error_code error;
        std::filesystem::rename(nativePath(m_partPath), nativePath(m_targetPath), error);
        if (error)
            return fail(describe(error));
        m_file.close();
        emit finished();
    }

signals:
    void written(qint64 bytesWritten);
    void finished();
    void failed(const QString &message);

private:
    // Has the disk start on what is written as it comes, so that the flush at the end waits for
    // little rather than for the whole file. It does not wait itself; a failure shows at the flush.
    void startWriteBack()
    {
#ifdef Q_OS_LINUX
        if (m_written - m_writeBackFrom < WRITE_BACK_BYTES)
            return;
        ::sync_file_range(m_file.handle(), m_writeBackFrom, m_written - m_writeBackFrom,
                          SYNC_FILE_RANGE_WRITE);
        m_writeBackFrom = m_written;
#endif
    }

    void fail(const QString &message)
    {
        m_failed = true;
        if (m_file.isOpen()) {
            m_file.close();
            m_file.remove();
        }
        emit failed(message);
    }

    QString m_partPath;
    QString m_targetPath;
    QFile m_file;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    qint64 m_written = 0;
#ifdef Q_OS_LINUX
    static constexpr qint64 WRITE_BACK_BYTES = 8 * 1024 * 1024;
    qint64 m_writeBackFrom = 0;
#endif
    bool m_failed = false;
    const qint64 m_rate;
    QElapsedTimer m_clock;
};

FileWriterWorker *workerOf(QObject *worker)
{
    return static_cast<FileWriterWorker *>(worker);
}
} // namespace

AsyncFileWriter::AsyncFileWriter(const QString &targetPath, QObject *parent)
    : QObject(parent), m_targetPath(targetPath), m_thread(new QThread(this)),
      m_cancelled(std::make_shared<std::atomic_bool>(false))
{
    auto *worker = new FileWriterWorker(targetPath, m_cancelled);
    m_worker = worker;
    worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &FileWriterWorker::written, this, &AsyncFileWriter::onWritten);
    connect(worker, &FileWriterWorker::finished, this, [this] {
        if (std::exchange(m_done, true))
            return;
        emit finished();
    });
    connect(worker, &FileWriterWorker::failed, this, &AsyncFileWriter::onFailed);
    m_thread->setObjectName(u"file writer"_s);
    m_thread->start();
}

AsyncFileWriter::~AsyncFileWriter()
{
    // Pieces still queued are dropped; the worker removes the unfinished file as it goes.
    *m_cancelled = true;
    m_thread->quit();
    m_thread->wait();
}

void AsyncFileWriter::setWriteRateForTests(qint64 bytesPerSecond)
{
    g_writeRateForTests = bytesPerSecond;
}

void AsyncFileWriter::open()
{
    QMetaObject::invokeMethod(workerOf(m_worker), &FileWriterWorker::open, Qt::QueuedConnection);
}

void AsyncFileWriter::append(const QByteArray &bytes)
{
    if (bytes.isEmpty() || m_done)
        return;
    m_handed += bytes.size();
    FileWriterWorker *worker = workerOf(m_worker);
    QMetaObject::invokeMethod(
        worker, [worker, bytes] { worker->write(bytes); }, Qt::QueuedConnection);
}

void AsyncFileWriter::finish()
{
    QMetaObject::invokeMethod(workerOf(m_worker), &FileWriterWorker::finish, Qt::QueuedConnection);
}

void AsyncFileWriter::onWritten(qint64 bytesWritten)
{
    if (m_done)
        return;
    m_written = bytesWritten;
    emit progress(m_written);
}

void AsyncFileWriter::onFailed(const QString &message)
{
    if (std::exchange(m_done, true))
        return;
    emit failed(message);
}

#include "AsyncFileWriter.moc"
