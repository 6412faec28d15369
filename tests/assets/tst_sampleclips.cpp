// The sample clips as the build renders them from the carried metadata: every video that the app
// plays from its own folder is there, decodes to as many frames as its metadata duration says, in
// the format the players take, and has both of its thumbnails.
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/AppUtils.h"
#include "classes/LoadVideoGroupsXML.h"
#include "platform/FileLocations.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// One frame in seconds at the 25 frames per second that renderedVideo() requires of the stream.
constexpr double FRAME = 0.04;
} // namespace

class TestSampleClips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void renderedVideo_data();
    void renderedVideo();

private:
    // Declared before m_app, so it is destroyed after it: the private and cache folders still
    // exist while the application goes down.
    QTemporaryDir m_folders;
    std::unique_ptr<VELKHazardPerceptionVideoPlayerMobile2> m_app;
};

// The app over the build's own folder, with the carried catalogue: its own lookups name the files.
void TestSampleClips::initTestCase()
{
    QVERIFY(m_folders.isValid());
    m_app = std::make_unique<VELKHazardPerceptionVideoPlayerMobile2>();
    m_app->setFileLocations(
        std::make_shared<FileLocations>(QString::fromUtf8(HP_APP_FOLDER), m_folders.filePath(u"private"_s),
                                        m_folders.filePath(u"cache"_s), u"uk.example.hazardperception"_s));
    // Not const, because the groups are moved into the application below. The static AppUtils
    // lookups are asked after that, so setVideoGroups() has to come first and m_app has to live
    // through all rows.
    LoadVideoGroupsXML::Result catalogue =
        LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
    QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
    m_app->setVideoGroups(std::move(catalogue.groups));
    // An empty group would give the table no rows and leave its videos unchecked, so it fails here
    // instead.
    QVERIFY(!AppUtils::getVideoGroupForIntroduction()->videos.isEmpty());
    QVERIFY(!AppUtils::getVideoGroupForCurrentVolume()->videos.isEmpty());
}

void TestSampleClips::renderedVideo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<QString>("smallThumbnail");
    QTest::addColumn<double>("duration");
    const QList<HPTVideoPtr> videos =
        AppUtils::getVideoGroupForIntroduction()->videos + AppUtils::getVideoGroupForCurrentVolume()->videos;
    for (const HPTVideoPtr &video : videos) {
        // Test and learn videos can share a display name, so the kind and the id keep the row
        // names apart, as in CGI Video 1 test (1201).
        const QString row =
            u"%1 %2 (%3)"_s.arg(video->displayName, video->isTestClip ? u"test"_s : u"learn"_s)
                .arg(video->id);
        QTest::newRow(qPrintable(row))
            << AppUtils::getEmbeddedVideoFilePath(*video)
            << AppUtils::getEmbeddedVideoThumbnailImageFilePath(*video)
            << AppUtils::getSmallEmbeddedVideoThumbnailImageFilePath(*video) << video->duration;
    }
}

void TestSampleClips::renderedVideo()
{
    QFETCH(QString, file);
    QFETCH(QString, thumbnail);
    QFETCH(QString, smallThumbnail);
    QFETCH(double, duration);
    QVERIFY2(QFile::exists(file), qPrintable(file));

    // Decode every frame: the count, not the container's claim, is what a player shows.
    QProcess probe;
    probe.start(QString::fromUtf8(HP_FFPROBE),
                {u"-v"_s, u"error"_s, u"-count_frames"_s, u"-select_streams"_s, u"v:0"_s, u"-show_entries"_s,
                 u"stream=codec_name,pix_fmt,width,height,r_frame_rate,display_aspect_ratio,nb_read_frames:"
                 "format=duration"_s,
                 u"-of"_s, u"json"_s, file});
    QVERIFY(probe.waitForFinished(120000));
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
    const QJsonObject probed = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    // Absent JSON members turn into empty objects and strings, so output of another shape fails
    // the comparisons below instead of stopping the test run.
    const QJsonObject stream = probed[u"streams"].toArray().first().toObject();

    QCOMPARE(stream[u"codec_name"].toString(), u"h264"_s);
    QCOMPARE(stream[u"pix_fmt"].toString(), u"yuv420p"_s);
    QCOMPARE(stream[u"r_frame_rate"].toString(), u"25/1"_s);
    QCOMPARE(stream[u"display_aspect_ratio"].toString(), u"16:9"_s);
    // With the display ratio checked above, an exact 16 to 9 pixel size also means square pixels.
    QCOMPARE(stream[u"width"].toInt() * 9, stream[u"height"].toInt() * 16);

    // ffprobe writes this count as a JSON string, hence the detour through toString(). For
    // example, 1499 frames make 59.96 s.
    const double decoded = stream[u"nb_read_frames"].toString().toInt() * FRAME;
    // One frame of difference is allowed either way, and the tiny extra absorbs rounding: for
    // 59.96 s, 1498 to 1500 frames pass.
    QVERIFY2(qAbs(decoded - duration) <= FRAME + 1e-9,
             qPrintable(u"%1 s decoded, %2 s in the metadata"_s.arg(decoded).arg(duration)));
    const double container = probed[u"format"].toObject()[u"duration"].toString().toDouble();
    QVERIFY2(qAbs(container - duration) <= FRAME + 1e-9,
             qPrintable(u"%1 s in the file, %2 s in the metadata"_s.arg(container).arg(duration)));

    const QImage big(thumbnail);
    const QImage small(smallThumbnail);
    QVERIFY2(!big.isNull(), qPrintable(thumbnail));
    QVERIFY2(!small.isNull(), qPrintable(smallThumbnail));
    QCOMPARE(big.width() * 9, big.height() * 16);
    QCOMPARE(small.width() * 9, small.height() * 16);
    // Catches two thumbnails of the same size, which the ratio checks alone would pass.
    QVERIFY(small.width() < big.width());
}

QTEST_MAIN(TestSampleClips)
#include "tst_sampleclips.moc"
