#include "KeyFileCredentialStore.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr mode_t OWNER_ONLY_FILE = S_IRUSR | S_IWUSR;
constexpr mode_t OWNER_ONLY_FOLDER = S_IRWXU;

QString systemError(const QString &what, const QString &path)
{
    return what + u' ' + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
} // namespace

QString KeyFileCredentialStore::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name + QStringLiteral(".key"));
}

bool KeyFileCredentialStore::readSecret(const QString &name, QByteArray &secret, QString &error)
{
    secret.clear();
    const QString path = filePath(name);
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info;
    if (::stat(nativePath.constData(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        error = systemError(QStringLiteral("Cannot read the key file"), path);
        return false;
    }
    // A key that others could read is no longer private to us; take the access back.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(nativePath.constData(), OWNER_ONLY_FILE) != 0) {
        error = systemError(QStringLiteral("Cannot protect the key file"), path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the key file %1: %2").arg(path, file.errorString());
        return false;
    }
    secret = file.readAll();
    return true;
}

bool KeyFileCredentialStore::writeSecret(const QString &name, const QByteArray &secret, QString &error)
{
    const QByteArray folder = QFile::encodeName(m_folder);
    if (!QDir().mkpath(m_folder) || ::chmod(folder.constData(), OWNER_ONLY_FOLDER) != 0) {
        error = systemError(QStringLiteral("Cannot make the key folder"), m_folder);
        return false;
    }
    // Written whole under a temporary name, then renamed: a crash never leaves half a key.
    const QString path = filePath(name);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray partial = target + ".part";
    ::unlink(partial.constData());
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, OWNER_ONLY_FILE);
    if (fd < 0) {
        error = systemError(QStringLiteral("Cannot write the key file"), path);
        return false;
    }
    const bool written = writeAll(fd, secret) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(partial.constData(), target.constData()) != 0) {
        error = systemError(QStringLiteral("Cannot write the key file"), path);
        ::unlink(partial.constData());
        return false;
    }
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}
