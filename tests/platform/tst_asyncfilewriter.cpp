// The file writer makes what it writes its owner's alone, whatever umask the app runs under: a clip
// that another user could replace would play, and be scored, against another clip's windows.
#include "platform/AsyncFileWriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestAsyncFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void folderAndFileAreTheOwnersAlone()
    {
        const QTemporaryDir root;
        const QString target = root.filePath(u"share/assets/videos/vol6/clip.mp4"_s);
        const mode_t umaskBefore = ::umask(0);
        AsyncFileWriter writer(target);
        QSignalSpy finished(&writer, &AsyncFileWriter::finished);
        QSignalSpy failed(&writer, &AsyncFileWriter::failed);
        writer.open();
        writer.append("frames");
        writer.finish();
        const bool ended = finished.wait(60000);
        ::umask(umaskBefore);
        QVERIFY2(ended, failed.isEmpty() ? "no answer" : qPrintable(failed.first().first().toString()));

        const auto modeOf = [](const QString &path) {
            struct stat info = {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                           : mode_t(07777);
        };
        QCOMPARE(modeOf(target), mode_t(0600));
        for (QString folder = QFileInfo(target).path(); folder != root.path();
             folder = QFileInfo(folder).path())
            QCOMPARE(modeOf(folder), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestAsyncFileWriter)
#include "tst_asyncfilewriter.moc"
