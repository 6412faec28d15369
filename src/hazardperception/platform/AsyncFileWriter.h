#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

// Writes one file off the user-interface thread: pieces are appended in order to a temporary file
// beside the target, and only a finished file, flushed to disk, is renamed to the target's name, so
// a half-written file never carries it. It reports each piece written, then exactly one of finished
// or failed (with the platform's description of the error). Destroying it before it has finished
// removes the temporary file.
class AsyncFileWriter : public QObject
{
    Q_OBJECT

public:
    explicit AsyncFileWriter(const QString &targetPath, QObject *parent = nullptr);
    ~AsyncFileWriter() override;

    const QString &targetPath() const { return m_targetPath; }
    // Creates the temporary file (and the folders above it), for the owner alone whatever the
    // umask; a failure is reported, not returned.
    void open();
    void append(const QByteArray &bytes);
    // Flushes, closes and renames the file into place once every piece handed over is written.
    void finish();

    qint64 bytesWritten() const { return m_written; }
    // For measuring a slow disk: every writer made afterwards writes at most this many bytes a
    // second; 0, the default, for as fast as the disk goes.
    static void setWriteRateForTests(qint64 bytesPerSecond);
    // Handed over and not yet written.
    qint64 pendingBytes() const { return m_handed - m_written; }

signals:
    void progress(qint64 bytesWritten);
    void finished();
    void failed(const QString &message);

private:
    void onWritten(qint64 bytesWritten);
    void onFailed(const QString &message);

    QString m_targetPath;
    QThread *m_thread;
    QObject *m_worker;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    qint64 m_handed = 0;
    qint64 m_written = 0;
    bool m_done = false;
};
