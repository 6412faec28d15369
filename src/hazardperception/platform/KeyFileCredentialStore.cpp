#include "KeyFileCredentialStore.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr mode_t OWNER_ONLY_FILE = S_IRUSR | S_IWUSR;
constexpr mode_t OWNER_ONLY_FOLDER = S_IRWXU;
constexpr QLatin1StringView KEY_SUFFIX(".key");

QString systemError(const QString &what, const QString &path)
{
    return what + u' ' + path + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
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

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Takes back any access that group or others were given to the key folder or a key file; a path
// that is not there needs nothing, and exists says which it was.
bool narrowAccess(const QString &path, bool &exists, QString &error)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info;
    exists = ::stat(nativePath.constData(), &info) == 0;
    if (!exists) {
        if (errno == ENOENT)
            return true;
        error = systemError(u"Cannot read the key file"_s, path);
        return false;
    }
    const bool folder = S_ISDIR(info.st_mode);
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 &&
        ::chmod(nativePath.constData(), folder ? OWNER_ONLY_FOLDER : OWNER_ONLY_FILE) != 0) {
        error =
            systemError(folder ? u"Cannot protect the key folder"_s : u"Cannot protect the key file"_s, path);
        return false;
    }
    return true;
}
} // namespace

KeyFileCredentialStore::KeyFileCredentialStore(QString folder) : m_folder(std::move(folder))
{
    // At start, not only at the next use of a key. A failure here shows again, with its reason,
    // when the key is read.
    bool exists = false;
    QString error;
    narrowAccess(m_folder, exists, error);
    const QStringList held = names();
    for (const QString &name : held)
        narrowAccess(filePath(name), exists, error);
}

QString KeyFileCredentialStore::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name + KEY_SUFFIX);
}

QStringList KeyFileCredentialStore::names() const
{
    QStringList held = QDir(m_folder).entryList({u'*' + KEY_SUFFIX}, QDir::Files | QDir::Hidden);
    for (QString &name : held)
        name.chop(KEY_SUFFIX.size());
    return held;
}

bool KeyFileCredentialStore::readSecret(const QString &name, QByteArray &secret, QString &error)
{
    secret.clear();
    const QString path = filePath(name);
    bool folderExists = false;
    bool fileExists = false;
    // A key that others could reach is no longer private to us; take the access back.
    if (!narrowAccess(m_folder, folderExists, error) ||
        (folderExists && !narrowAccess(path, fileExists, error)))
        return false;
    if (!fileExists)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Cannot read the key file %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    secret = file.readAll();
    return true;
}

bool KeyFileCredentialStore::writeSecret(const QString &name, const QByteArray &secret, QString &error)
{
    const QByteArray folder = QFile::encodeName(m_folder);
    if (!QDir().mkpath(m_folder) || ::chmod(folder.constData(), OWNER_ONLY_FOLDER) != 0) {
        error = systemError(u"Cannot make the key folder"_s, m_folder);
        return false;
    }
    // Written whole under a temporary name, then renamed: a crash never leaves half a key.
    const QString path = filePath(name);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray partial = target + ".part";
    ::unlink(partial.constData());
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, OWNER_ONLY_FILE);
    if (fd < 0) {
        error = systemError(u"Cannot write the key file"_s, path);
        return false;
    }
    const bool written = writeAll(fd, secret) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(partial.constData(), target.constData()) != 0) {
        error = systemError(u"Cannot write the key file"_s, path);
        ::unlink(partial.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

bool KeyFileCredentialStore::removeSecret(const QString &name, QString &error)
{
    const QString path = filePath(name);
    const QByteArray target = QFile::encodeName(path);
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        error = systemError(u"Cannot remove the key file"_s, path);
        return false;
    }
    // Blanked before it is unlinked, so that where the file system writes in place the freed
    // blocks do not keep the key.
    struct stat info;
    const bool blanked = ::fstat(fd, &info) == 0 && writeAll(fd, QByteArray(qsizetype(info.st_size), '\0')) &&
                         ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!blanked || !closed || ::unlink(target.constData()) != 0) {
        error = systemError(u"Cannot remove the key file"_s, path);
        return false;
    }
    syncFolder(QFile::encodeName(m_folder));
    return true;
}
