/*
 * Builds small XML documents, loads them with LoadVideoGroupsXML and checks the groups, linked
 * test and learn videos, cue points and error texts that come out. The helpers nest: fileWith()
 * goes into video(), that into documentWithVideos(), and that into document(), which pads the list
 * with enough categories to load; firstGroup() and onlyVideo() load the result and return null on
 * an error. Expected line numbers depend on where these helpers put their line breaks. The carried
 * metadata goes through the same loader and through textsThatNeverShow(), which reads the XML on
 * its own.
 */
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/LoadVideoGroupsXML.h"
#include "classes/Utils.h"

#include "ScopedTimeZone.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QTest>

#include <pugixml.hpp>

#include <string_view>

using namespace Qt::StringLiterals;

namespace {
// A video element; attributes override the complete defaults.
QString video(const QString &attributes,
              const QString &file = u"<file id=\"9\" url=\"a/b/c.mp4\" duration=\"30.0\"/>"_s)
{
    QString all = attributes;
    // The space put in front lets an id at the very start match, while an attribute whose name
    // merely ends in id does not.
    if (!(u" "_s + all).contains(u" id="_s))
        all += u" id=\"1\""_s;
    if (!all.contains(u"lastClicks="_s))
        all += u" lastClicks=\"\""_s;
    if (!all.contains(u"isTestClip="_s))
        all += u" isTestClip=\"1\""_s;
    // Both values go into one arg() call, so a percent sign with a digit inside the attributes is
    // not taken for a placeholder.
    return u"<video %1 inMyVideos=\"0\" lastHasCheated=\"0\">%2</video>"_s.arg(all, file);
}

// The cue points of a type the loader discards that carry a text nobody would see, each as
// "line N: text".
QStringList textsThatNeverShow(const QByteArray &xml)
{
    pugi::xml_document document;
    // A document that does not parse gives an entry instead of an empty list, because callers read
    // an empty list as nothing lost.
    if (!document.load_buffer(xml.constData(), std::size_t(xml.size())))
        return {u"not well-formed"_s};
    QStringList found;
    // Picks cue points at any depth with a non-empty text. One with no text attribute at all is
    // left out too, as the comparison with an absent attribute is false.
    for (const pugi::xpath_node &node : document.select_nodes("//cuePoint[@text != '']")) {
        const std::string_view type = node.node().attribute("type").value();
        // The types the loader keeps, compared as exact text as the loader does. An absent type
        // reads as an empty string and is therefore reported. A type added to the loader has to be
        // added here.
        if (type == "1" || type == "2" || type == "3" || type == "5")
            continue;
        const qsizetype line = xml.left(node.node().offset_debug()).count('\n') + 1;
        found.append(
            u"line %1: %2"_s.arg(line).arg(QString::fromUtf8(node.node().attribute("text").value())));
    }
    return found;
}

// The default duration of 30 s also bounds the scoring windows: the loader refuses a document
// whose windows end later than that, so later ones need a longer duration passed in.
QString fileWith(const QString &cuePoints, const QString &duration = u"30.0"_s)
{
    return u"<file id=\"9\" url=\"assets/videos/HD/c.mp4\" duration=\"%1\">%2</file>"_s.arg(duration,
                                                                                            cuePoints);
}

// A complete document: the given category first, then enough empty volumes.
QByteArray document(const QString &firstCategory, int categories = 7)
{
    // The default first category has id 2, the same as Volume 2 from the loop below. Documents
    // with both load, so category ids need not be unique, unlike video ids.
    const QString first =
        firstCategory.isEmpty() ? u"<category id=\"2\" displayName=\"Introduction\"/>"_s : firstCategory;
    QString xml = u"<?xml version=\"1.0\"?>\n<categories>\n"_s + first + u"\n"_s;
    // Starts at 1 because the first category already counts: 7 gives that one and Volumes 1 to 6.
    // Seven is the smallest number the loader accepts.
    for (int i = 1; i < categories; ++i)
        xml += u"<category id=\"%1\" displayName=\"Volume %1\"/>\n"_s.arg(i);
    return (xml + u"</categories>\n"_s).toUtf8();
}

QByteArray documentWithVideos(const QString &videos)
{
    return document(u"<category id=\"14\" displayName=\"Clips\">\n"_s + videos + u"\n</category>"_s);
}

// Returns null when loading fails and prints the loader's message, since the caller's QVERIFY on
// the pointer would not show the reason.
HPTVideoGroupPtr firstGroup(const QByteArray &xml)
{
    LoadVideoGroupsXML::Result result = LoadVideoGroupsXML::loadFromData(xml);
    if (!result.ok())
        qWarning("%s", qPrintable(result.error));
    return result.ok() ? result.groups.first() : nullptr;
}

HPTVideoPtr onlyVideo(const QString &attributes, const QString &file)
{
    const HPTVideoGroupPtr group = firstGroup(documentWithVideos(video(attributes, file)));
    return group ? group->videos.first() : nullptr;
}

// Six times: the starts of the windows worth 5, 4, 3, 2 and 1 points, then the end of the last. It
// ends at 23.72 s, so it fits the default 30 s.
const QString hazard =
    u"<cuePoint type=\"1\" times=\"18.7600,19.7600,20.7600,21.7600,22.7600,23.7200\" text=\"\"/>"_s;
} // namespace

// Reading the metadata document into categories, clips and videos.
class TestCatalogueLoader : public QObject
{
    Q_OBJECT

private slots:
    void pairsTestAndLearnVideosByName()
    {
        // Clip B is met first through learn video 2 and gets test video 1 later; Clip A gets test
        // video 3, then learn video 4, then 5 in its place. All five stay in the group's video
        // list, while the links come down to two.
        const HPTVideoGroupPtr group = firstGroup(documentWithVideos(
            video(u"id=\"2\" displayName=\"Clip B\" isTestClip=\"0\""_s) + // learn first
            video(u"id=\"3\" displayName=\"Clip A\" isTestClip=\"1\""_s) +
            video(u"id=\"1\" displayName=\"Clip B\" isTestClip=\"1\""_s) +
            video(u"id=\"4\" displayName=\"Clip A\" isTestClip=\"0\""_s) +
            video(u"id=\"5\" displayName=\"Clip A\" isTestClip=\"0\""_s))); // replaces 4 in the link
        QVERIFY(group);
        QCOMPARE(group->id, 14);
        QCOMPARE(group->sortOrder, 1);
        QCOMPARE(group->videos.size(), 5);
        QCOMPARE(group->videos.at(3)->sortOrder, 4);
        QCOMPARE(group->videos.at(3)->groupSortOrder, 1);
        QCOMPARE(group->videos.at(3)->groupID, 14);

        QCOMPARE(group->videoLinks.size(), 2);
        const HPTVideoLinkPtr b = group->videoLinks.at(0); // first seen, though through its learn video
        const HPTVideoLinkPtr a = group->videoLinks.at(1);
        QCOMPARE(b->name, u"Clip B"_s);
        QCOMPARE(b->sortOrder, 1.0);
        QCOMPARE(b->testModeVideo->id, 1);
        QCOMPARE(b->learnModeVideo->id, 2);
        QCOMPARE(a->testModeVideo->id, 3);
        QCOMPARE(a->learnModeVideo->id, 5);
    }

    void categoriesKeepFileOrder()
    {
        const LoadVideoGroupsXML::Result result = LoadVideoGroupsXML::loadFromData(document({}, 9));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.groups.size(), 9);
        QCOMPARE(result.groups.at(6)->displayName, u"Volume 6"_s);
        QCOMPARE(result.groups.at(6)->sortOrder, 7);
    }

    void learnVideoTakesOffsetTapsAndScoreFromItsTestVideo()
    {
        // The learn video's offset is the difference of the two durations: 65.96 - 59.96 = 6 s.
        // Its own score of 0 and empty clicks give way to the test video's 4 and two clicks.
        const HPTVideoGroupPtr group = firstGroup(documentWithVideos(
            video(
                u"id=\"1\" displayName=\"Clip\" isTestClip=\"1\" lastScore=\"4\" lastClicks=\"19.05,19.548\""_s,
                fileWith(hazard, u"59.9600"_s)) +
            video(u"id=\"2\" displayName=\"Clip\" isTestClip=\"0\" lastScore=\"0\" lastClicks=\"\""_s,
                  fileWith(hazard, u"65.9600"_s)) +
            video(
                u"id=\"3\" displayName=\"Alone\" isTestClip=\"0\" lastClicks=\"1.5\""_s,
                u"<file id=\"9\" url=\"x.mp4\" duration=\"20\" learnModeOffset=\"2.5\"><cuePoint/></file>"_s)));
        QVERIFY(group);
        const HPTVideoLinkPtr clip = group->videoLinks.at(0);
        QVERIFY(qFuzzyCompare(clip->learnModeVideo->learnModeOffset, 6.0));
        QCOMPARE(clip->learnModeVideo->previousAttemptClicks, (QStringList{u"19.05"_s, u"19.548"_s}));
        QCOMPARE(clip->learnModeVideo->lastScore, 4);
        QCOMPARE(clip->testModeVideo->learnModeOffset, 0.0);

        // The copy is independent of the test video's list.
        clip->testModeVideo->previousAttemptClicks.append(u"30"_s);
        QCOMPARE(clip->learnModeVideo->previousAttemptClicks.size(), 2);

        // A video without a partner keeps what the file says.
        const HPTVideoLinkPtr alone = group->videoLinks.at(1);
        QVERIFY(!alone->testModeVideo);
        // With no test video there are no two durations to subtract, so the 2.5 of the
        // learnModeOffset attribute stays.
        QCOMPARE(alone->learnModeVideo->learnModeOffset, 2.5);
        QCOMPARE(alone->learnModeVideo->previousAttemptClicks, QStringList{u"1.5"_s});
        // The bare cue point in this file has no type, so it is dropped without an error and lands
        // in neither list.
        QCOMPARE(alone->learnModeVideo->scoringHazards.size(), 0);
        QCOMPARE(alone->learnModeVideo->nonScoringHazards.size(), 0);
    }

    void readsVideoFields()
    {
        const HPTVideoPtr v = onlyVideo(
            u"id=\"1201\" displayName=\"CGI Video 1\" isTestClip=\"1\" lastScore=\"3\" extra=\"ignored\""_s,
            u"<file id=\"88\" url=\"assets/videos/HD/CGI_C1_TEST.mp4\" duration=\"59.9600\">%1</file>"_s.arg(
                hazard));
        QVERIFY(v);
        QCOMPARE(v->id, 1201);
        QCOMPARE(v->name, u"CGI Video 1"_s);
        QCOMPARE(v->displayName, u"CGI Video 1"_s);
        QVERIFY(v->isTestClip);
        QCOMPARE(v->lastScore, 3);
        QCOMPARE(v->filePath, u"assets/videos/HD/CGI_C1_TEST.mp4"_s);
        QCOMPARE(v->duration, 59.96);
        QCOMPARE(v->videoFileId, 88);
        QVERIFY(v->previousAttemptClicks.isEmpty());
        QCOMPARE(v->scoringHazards.size(), 1);
        const HPTScoringHazard &h = v->scoringHazards.first();
        QCOMPARE(h.start5, 18.76);
        QCOMPARE(h.start4, 19.76);
        QCOMPARE(h.start3, 20.76);
        QCOMPARE(h.start2, 21.76);
        QCOMPARE(h.start1, 22.76);
        QCOMPARE(h.endTime, 23.72);
        QCOMPARE(h.text, HPTScoringHazard::DEFAULT_TEXT);
        QVERIFY(h.text.contains(u"it.  The sooner"_s));
    }

    void numbersReadTheSameInEveryLocale()
    {
        // German writes 73,5, so a conversion that followed the default locale would misread 73.5.
        // The default is put back before the first check, because a failed check returns and would
        // leave later tests in German.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const HPTVideoPtr v = onlyVideo(u"displayName=\"V\""_s, fileWith(hazard, u"73.5"_s));
        QLocale::setDefault(QLocale::c());
        QVERIFY(v);
        QCOMPARE(v->duration, 73.5);
        QCOMPARE(v->scoringHazards.first().endTime, 23.72);
    }

    void thumbnailAndFileNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("mp4 in folders") << u"assets/videos/HD/CGI_2014_C1_TEST.mp4"_s
                                        << u"CGI_2014_C1_TEST.mp4"_s << u"CGI_2014_C1_TEST.png"_s;
        QTest::newRow("no folder") << u"DVSA_Introduction_2015_09.mp4"_s << u"DVSA_Introduction_2015_09.mp4"_s
                                   << u"DVSA_Introduction_2015_09.png"_s;
        QTest::newRow("flv") << u"old/clip.flv"_s << u"clip.flv"_s << u"clip.gif"_s;
        QTest::newRow("f4v") << u"old/clip.f4v"_s << u"clip.f4v"_s << u"clip.gif"_s;
        QTest::newRow("first mp4 only") << u"a/x.mp4.mp4"_s << u"x.mp4.mp4"_s << u"x.png.mp4"_s;
        // The first .mp4 of the whole path is in the folder's name. It takes the replacement, and
        // the name after the slash stays clip.mp4.
        QTest::newRow("extension in a folder") << u"v.mp4/clip.mp4"_s << u"clip.mp4"_s << u"clip.mp4"_s;
    }
    void thumbnailAndFileNames()
    {
        QFETCH(QString, url);
        const HPTVideoPtr v =
            onlyVideo(u"displayName=\"V\""_s, u"<file id=\"1\" url=\"%1\" duration=\"1\"/>"_s.arg(url));
        QVERIFY(v);
        QTEST(v->filenameWithExtButNoPath, "fileName");
        QTEST(v->thumbnailImageFilenameWithExtButNoPath, "thumbnail");
    }

    void cuePointTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("scoring");
        QTest::addColumn<int>("nonScoring");
        QTest::addColumn<int>("popUps");
        QTest::addColumn<QString>("defaultText");
        // The type column holds a piece of XML, not just a number, so that a row can carry as many
        // times as its type needs: six for a scoring hazard, two for the others.
        QTest::newRow("1") << u"type=\"1\" times=\"1,2,3,4,5,6\""_s << 1 << 0 << 0
                           << HPTScoringHazard::DEFAULT_TEXT;
        QTest::newRow("2") << u"type=\"2\" times=\"1,2\""_s << 0 << 1 << 0
                           << HPTVideoCuePoint::defaultTextForType(2);
        QTest::newRow("3") << u"type=\"3\" times=\"1,2\""_s << 0 << 1 << 0
                           << HPTVideoCuePoint::defaultTextForType(3);
        QTest::newRow("5") << u"type=\"5\" times=\"1,2\""_s << 0 << 0 << 1 << QString();
        QTest::newRow("4 is discarded") << u"type=\"4\" times=\"1,2\""_s << 0 << 0 << 0 << QString();
        QTest::newRow("6 is unknown") << u"type=\"6\" times=\"1,2\""_s << 0 << 0 << 0 << QString();
        QTest::newRow("no type") << QString() << 0 << 0 << 0 << QString();
        // The type is matched as text, so neither a leading zero nor a space is forgiven; such a
        // cue point disappears without an error.
        QTest::newRow("01 is not 1") << u"type=\"01\" times=\"1,2\""_s << 0 << 0 << 0 << QString();
        QTest::newRow("padded") << u"type=\" 2\" times=\"1,2\""_s << 0 << 0 << 0 << QString();
    }
    void cuePointTypes()
    {
        QFETCH(QString, type);
        QFETCH(QString, defaultText);
        const HPTVideoPtr v =
            onlyVideo(u"displayName=\"V\""_s, fileWith(u"<cuePoint %1 text=\"\"/>"_s.arg(type)));
        QVERIFY(v);
        QTEST(int(v->scoringHazards.size()), "scoring");
        QTEST(int(v->nonScoringHazards.size()), "nonScoring");
        QTEST(int(v->textPopUps.size()), "popUps");
        if (!v->scoringHazards.isEmpty())
            QCOMPARE(v->scoringHazards.first().text, defaultText);
        for (const QList<HPTVideoCuePoint> *list : {&v->nonScoringHazards, &v->textPopUps}) {
            for (const HPTVideoCuePoint &c : *list) {
                QCOMPARE(c.text, defaultText);
                QCOMPARE(c.startTime, 1.0);
                QCOMPARE(c.endTime, 2.0);
            }
        }
    }

    void cuePointsKeepOrderAndTexts()
    {
        // The pop-ups are listed with the later one first, so a loader that sorted by time would
        // swap them and fail. Types 2 and 3 share the non-scoring list and differ by typeId.
        const HPTVideoPtr v = onlyVideo(
            u"displayName=\"V\" isTestClip=\"0\""_s,
            fileWith(
                u"<cuePoint type=\"5\" times=\"3,4\" text=\"second\"/><cuePoint type=\"3\" times=\"1,9\" text=\"Sign\\nahead\"/><cuePoint type=\"2\" times=\"5.25,6.5\" text=\"\"/><cuePoint type=\"5\" times=\"1,2\" text=\"first\"/>"_s));
        QVERIFY(v);
        QCOMPARE(v->textPopUps.size(), 2);
        QCOMPARE(v->textPopUps.at(0).text, u"second"_s);
        QCOMPARE(v->textPopUps.at(1).typeId, 5);
        QCOMPARE(v->nonScoringHazards.at(0).typeId, 3);
        QCOMPARE(v->nonScoringHazards.at(0).text, u"Sign\\nahead"_s); // shown as a break by the player
        QCOMPARE(v->nonScoringHazards.at(1).typeId, 2);
        QCOMPARE(v->nonScoringHazards.at(1).startTime, 5.25);
    }

    // Three outcomes are told apart: a time, the epoch for text without a T, and an invalid date
    // for the year 1900 or for fields that make no date.
    void lastAttemptDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QTest::newRow("fraction dropped") << u"2014-11-27T12:28:24.010"_s
                                          << QDateTime(QDate(2014, 11, 27), QTime(12, 28, 24), Qt::LocalTime);
        // Both sides use local time, so the rows hold in whatever zone the tests run.
        QTest::newRow("summer time") << u"2015-07-01T08:00:00"_s
                                     << QDateTime(QDate(2015, 7, 1), QTime(8, 0), Qt::LocalTime);
        QTest::newRow("year 1900 is never") << u"1900-01-01T00:00:00"_s << QDateTime();
        QTest::newRow("any day of 1900") << u"1900-06-15T10:00:00"_s << QDateTime();
        QTest::newRow("empty is the epoch") << QString() << epoch;
        QTest::newRow("no time part") << u"2014-11-27"_s << epoch;
        QTest::newRow("fields missing") << u"2014-11T12:28"_s << QDateTime();
        QTest::newRow("not numbers") << u"2014-1x-27T12:28:24"_s << QDateTime();
        QTest::newRow("impossible day") << u"2014-02-30T12:28:24"_s << QDateTime();
    }
    void lastAttemptDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const HPTVideoPtr v =
            onlyVideo(u"displayName=\"V\" lastAttemptDate=\"%1\""_s.arg(text), fileWith({}));
        QVERIFY(v);
        QCOMPARE(v->lastAttemptDate.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(v->lastAttemptDate.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        // An invalid date must not count as an attempt. For a valid one, the epoch included, this
        // line makes no demand.
        QVERIFY(!(v->hasBeenAttempted() && !expected.isValid()));
    }

    void datesAreLocalTime()
    {
        // With the zone fixed, the result can be checked as an absolute number. Local time here is
        // five and a half hours ahead of UTC, so reading the text as UTC would miss the expected
        // value.
        const ScopedTimeZone kolkata("Asia/Kolkata");
        const QDateTime read = Utils::parseDateTimeString(u"2014-11-27T12:28:24"_s);
        QCOMPARE(read.toMSecsSinceEpoch(), qint64(1417071504000)); // 06:58:24 UTC
        const HPTVideoPtr v =
            onlyVideo(u"displayName=\"V\" lastAttemptDate=\"2014-11-27T12:28:24.500\""_s, fileWith({}));
        QVERIFY(v);
        QCOMPARE(v->lastAttemptDate.toMSecsSinceEpoch(), qint64(1417071504000));
    }

    void badDocumentsFailWithWhereAndWhat_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("expected");
        const QString ok = video(u"id=\"7\" displayName=\"V\""_s);
        QTest::newRow("not well-formed")
            << QByteArray("<categories>\n<category id=\"1\">\n<video></category>")
            << u"Line 3: the video metadata is not well-formed XML"_s;
        QTest::newRow("empty") << QByteArray() << u"not well-formed"_s;
        // The document is the first five bytes; the line break after them must not be counted.
        QTest::newRow("cut short in a tag") << QByteArray::fromRawData("<J\nJ\n\n", 5)
                                            << u"Line 3: the video metadata is not well-formed XML"_s;
        QTest::newRow("wrong root") << QByteArray("<videos/>") << u"<videos>: the root element must be"_s;
        QTest::newRow("six categories") << document({}, 6) << u"lists 6 categories; at least 7"_s;
        QTest::newRow("no lastClicks")
            << documentWithVideos(
                   ok +
                   u"\n<video id=\"8\" displayName=\"V\" isTestClip=\"0\"><file url=\"x.mp4\"/></video>"_s)
            << u"Line 5, <video id=\"8\">: the video has no lastClicks attribute"_s;
        QTest::newRow("no file") << documentWithVideos(u"<video id=\"8\" lastClicks=\"\"/>"_s)
                                 << u"Line 4, <video id=\"8\">: a video needs exactly one <file>"_s;
        QTest::newRow("two files") << documentWithVideos(video(u"id=\"8\""_s, u"<file/><file/>"_s))
                                   << u"<video id=\"8\">: a video needs exactly one <file>"_s;
        QTest::newRow("five hazard times")
            << documentWithVideos(
                   video(u"id=\"8\""_s, fileWith(u"<cuePoint type=\"1\" times=\"1,2,3,4,5\"/>"_s)))
            << u"<cuePoint>: a scoring hazard needs six times, got \"1,2,3,4,5\""_s;
        QTest::newRow("hazard time not a number")
            << documentWithVideos(
                   video(u"id=\"8\""_s, fileWith(u"<cuePoint type=\"1\" times=\"1,2,x,4,5,6\"/>"_s)))
            << u"a scoring hazard needs six times"_s;
        // A comma separates times, so 1,5,2 is three times and not 1.5 and 2. Written this way it
        // is refused instead of being read wrongly.
        QTest::newRow("decimal comma")
            << documentWithVideos(video(u"id=\"8\""_s, fileWith(u"<cuePoint type=\"2\" times=\"1,5,2\"/>"_s)))
            << u"<cuePoint>: a cue point needs two times (start, end), got \"1,5,2\""_s;
        QTest::newRow("pop-up with one time")
            << documentWithVideos(video(u"id=\"8\""_s, fileWith(u"<cuePoint type=\"5\" times=\"1\"/>"_s)))
            << u"a cue point needs two times"_s;

        // Metadata that reads but could not be scored. The video starts on line 4, its file on
        // line 5 and the cue point on line 6: each fault names the element that holds it.
        const auto withCuePoint = [](const QString &cuePoint) {
            // fileWith() gives a duration of 30 s, the limit that the rows on the range of the
            // windows are measured against.
            return documentWithVideos(
                video(u"id=\"8\""_s, u"\n"_s + fileWith(u"\n<cuePoint %1 text=\"\"/>"_s.arg(cuePoint))));
        };
        const auto withFile = [](const QString &attributes) {
            return documentWithVideos(video(u"id=\"8\""_s, u"\n<file id=\"9\" %1/>"_s.arg(attributes)));
        };
        // Words such as nan and inf convert to a floating-point value, unlike the x above, so they
        // get a message of their own.
        QTest::newRow("hazard time nan")
            << withCuePoint(u"type=\"1\" times=\"1,nan,3,4,5,6\""_s)
            << u"Line 6, <cuePoint>: a scoring hazard's times must be finite numbers, got \"1,nan,3,4,5,6\""_s;
        QTest::newRow("hazard time infinite")
            << withCuePoint(u"type=\"1\" times=\"1,2,3,4,5,inf\""_s)
            << u"Line 6, <cuePoint>: a scoring hazard's times must be finite numbers"_s;
        QTest::newRow("cue point time nan")
            << withCuePoint(u"type=\"2\" times=\"NaN,2\""_s)
            << u"Line 6, <cuePoint>: a cue point's times must be finite numbers, got \"NaN,2\""_s;
        QTest::newRow("pop-up time infinite") << withCuePoint(u"type=\"5\" times=\"1,-infinity\""_s)
                                              << u"Line 6, <cuePoint>: a cue point's times must be finite"_s;
        QTest::newRow("windows out of order")
            << withCuePoint(u"type=\"1\" times=\"1,2,4,3,5,6\""_s)
            << u"Line 6, <cuePoint>: the scoring windows are out of order: none of the six times may be earlier than the one before, got \"1,2,4,3,5,6\""_s;
        QTest::newRow("the last time going back")
            << withCuePoint(u"type=\"1\" times=\"1,2,3,4,5,4.99\""_s)
            << u"Line 6, <cuePoint>: the scoring windows are out of order"_s;
        QTest::newRow("windows past the duration")
            << withCuePoint(u"type=\"1\" times=\"26.76,27.76,28.76,29.76,30.76,31.72\""_s)
            << u"Line 6, <cuePoint>: the scoring windows end at 31.72 s, after the video's duration of 30 s"_s;
        QTest::newRow("windows before the start")
            << withCuePoint(u"type=\"1\" times=\"-0.5,1,2,3,4,5\""_s)
            << u"Line 6, <cuePoint>: the scoring windows start at -0.5 s, before the video begins"_s;
        QTest::newRow("no duration") << withFile(u"url=\"a.mp4\""_s)
                                     << u"Line 5, <file id=\"9\">: the file has no duration"_s;
        QTest::newRow("zero duration")
            << withFile(u"url=\"a.mp4\" duration=\"0.0000\""_s)
            << u"Line 5, <file id=\"9\">: the file's duration must be a positive number of seconds, got \"0.0000\""_s;
        QTest::newRow("negative duration")
            << withFile(u"url=\"a.mp4\" duration=\"-30\""_s)
            << u"Line 5, <file id=\"9\">: the file's duration must be a positive number of seconds, got \"-30\""_s;
        QTest::newRow("duration nan")
            << withFile(u"url=\"a.mp4\" duration=\"nan\""_s)
            << u"Line 5, <file id=\"9\">: the file's duration must be a positive number of seconds, got \"nan\""_s;
        QTest::newRow("infinite offset")
            << withFile(u"url=\"a.mp4\" duration=\"30\" learnModeOffset=\"inf\""_s)
            << u"Line 5, <file id=\"9\">: the file's learnModeOffset must be a finite number of seconds, got \"inf\""_s;
        QTest::newRow("no url") << withFile(u"duration=\"30\""_s)
                                << u"Line 5, <file id=\"9\">: the file has no url"_s;
        QTest::newRow("url names no file")
            << withFile(u"url=\"assets/videos/\" duration=\"30\""_s)
            << u"Line 5, <file id=\"9\">: the file's url \"assets/videos/\" names no file"_s;
        // The file here has no url and no duration either; the message is about the id, so that is
        // looked at first.
        QTest::newRow("no id") << documentWithVideos(
                                      u"<video displayName=\"V\" lastClicks=\"\"><file/></video>"_s)
                               << u"Line 4, <video>: the video has no id"_s;
        QTest::newRow("id not a number")
            << documentWithVideos(video(u"id=\"12a\""_s))
            << u"Line 4, <video id=\"12a\">: the video's id must be a positive whole number, got \"12a\""_s;
        QTest::newRow("id zero")
            << documentWithVideos(video(u"id=\"0\""_s))
            << u"Line 4, <video id=\"0\">: the video's id must be a positive whole number"_s;
        QTest::newRow("same id in two categories")
            << documentWithVideos(ok + u"\n</category>\n<category id=\"15\" displayName=\"More\">\n"_s +
                                  video(u"id=\"7\" displayName=\"W\""_s))
            << u"Line 7, <video id=\"7\">: the id is already used by the video on line 4"_s;
    }
    void badDocumentsFailWithWhereAndWhat()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, expected);
        const LoadVideoGroupsXML::Result result = LoadVideoGroupsXML::loadFromData(xml);
        QVERIFY(!result.ok());
        // A failure leaves no partial catalogue behind, even where earlier categories or videos
        // were read without fault.
        QVERIFY(result.groups.isEmpty());
        QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    }

    void scoringWindowsMayFillTheWholeVideo()
    {
        // The limits themselves are allowed: windows from 0 to the full 30 s, and a cue point that
        // ends where it starts. The type 4 cue point is dropped whatever its times say, so nan and
        // x raise no error.
        const HPTVideoPtr v = onlyVideo(
            u"displayName=\"V\""_s,
            fileWith(
                u"<cuePoint type=\"1\" times=\"0,1,2,3,4,30\"/><cuePoint type=\"2\" times=\"5,5\"/><cuePoint type=\"4\" times=\"nan,x\"/>"_s,
                u"30"_s));
        QVERIFY(v);
        QCOMPARE(v->scoringHazards.size(), 1);
        QCOMPARE(v->scoringHazards.first().endTime, 30.0);
    }

    // Equal neighbouring times leave a window of no length: the document loads, and no tap earns
    // that window's score.
    void windowsOfNoLengthLoadButCannotBeHit_data()
    {
        QTest::addColumn<QString>("times");
        QTest::addColumn<double>("tap");
        QTest::addColumn<int>("score");
        // The times are the starts for 5, 4, 3, 2 and 1 points and the end. The 4-point window
        // runs from 2 to 2, so a tap at 2.0 falls in the next one and scores 3.
        QTest::newRow("no 4-point window, tap at its start") << u"1,2,2,3,4,5"_s << 2.0 << 3;
        QTest::newRow("no 4-point window, tap just before") << u"1,2,2,3,4,5"_s << 1.999 << 5;
        QTest::newRow("no 5- or 4-point window") << u"1,1,1,3,4,5"_s << 1.0 << 3;
        QTest::newRow("no 2-point window") << u"1,2,3,4,4,5"_s << 4.0 << 1;
        // The last window includes its end, so even with no length it holds the one instant 7.0
        // and scores 1. The next row, a moment earlier, is before all windows and scores 0.
        QTest::newRow("all six equal") << u"7,7,7,7,7,7"_s << 7.0 << 1;
        QTest::newRow("all six equal, tap before") << u"7,7,7,7,7,7"_s << 6.99 << 0;
    }
    void windowsOfNoLengthLoadButCannotBeHit()
    {
        QFETCH(QString, times);
        QFETCH(double, tap);
        QFETCH(int, score);
        const HPTVideoPtr v = onlyVideo(
            u"displayName=\"V\""_s, fileWith(u"<cuePoint type=\"1\" times=\"%1\"/>"_s.arg(times), u"30"_s));
        QVERIFY(v);
        QCOMPARE(v->scoringHazards.size(), 1);
        QCOMPARE(v->scoringHazards.first().getScoreForTime(tap), score);
    }

    // The file the build carries into the app folder: an edit that breaks it fails here.
    void carriedMetadataLoads()
    {
        const LoadVideoGroupsXML::Result result =
            LoadVideoGroupsXML::loadFromFile(QString::fromUtf8(HP_METADATA_FILE));
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The counts here and below are pinned: adding or removing a category or video in the
        // metadata has to be matched in this test.
        QCOMPARE(result.groups.size(), 7);
        qsizetype videos = 0;
        for (const HPTVideoGroupPtr &group : result.groups)
            videos += group->videos.size();
        QCOMPARE(videos, 69);
        const HPTVideoGroupPtr &volume =
            result.groups.at(VELKHazardPerceptionVideoPlayerMobile2::VOLUME_NUMBER);
        QCOMPARE(volume->videos.size(), 42);

        // Enough clips of each kind to draw either mock test format from, with a choice.
        QMap<qsizetype, int> clipsByHazards;
        for (const HPTVideoLinkPtr &link : volume->videoLinks) {
            QVERIFY2(link->testModeVideo && link->learnModeVideo, qPrintable(link->name));
            // Neighbouring hazards must be strictly apart, as the last window includes its end: a
            // hazard starting at that same instant would share it. The loop below begins at 1, so
            // a clip with one hazard passes with nothing to compare.
            const QList<HPTScoringHazard> &hazards = link->testModeVideo->scoringHazards;
            ++clipsByHazards[hazards.size()];
            // No tap may fall in the windows of two hazards.
            for (qsizetype i = 1; i < hazards.size(); ++i)
                QVERIFY2(hazards.at(i - 1).endTime < hazards.at(i).start5, qPrintable(link->name));
        }
        // 19 clips with one hazard and 2 with two make 21 links, which with a test and a learn
        // video each are the 42 videos above.
        QCOMPARE(clipsByHazards, (QMap<qsizetype, int>{{1, 19}, {2, 2}}));
    }

    void discardedCuePointsWithTextAreFound()
    {
        const QByteArray xml = "<categories>\n<category>\n"
                               "<cuePoint type=\"4\" times=\"1,2\" text=\"Lost\"/>\n"
                               "<cuePoint type=\"4\" times=\"1,2\" text=\"\"/>\n"
                               "<cuePoint times=\"1,2\" text=\"No type\"/>\n"
                               "<cuePoint type=\"5\" times=\"1,2\" text=\"Shown\"/>\n"
                               "<cuePoint type=\"3\" times=\"1,2\" text=\"Shown too\"/>\n"
                               "</category>\n</categories>";
        QCOMPARE(textsThatNeverShow(xml), (QStringList{u"line 3: Lost"_s, u"line 5: No type"_s}));
    }

    // A text on a cue point the app discards would never be shown to anyone.
    void carriedMetadataShowsEveryText()
    {
        // The raw file is searched, because the loader's result holds no trace of the cue points
        // it discards.
        QFile file(QString::fromUtf8(HP_METADATA_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const QStringList lost = textsThatNeverShow(file.readAll());
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(u'\n')));
    }

    void missingFileIsReported()
    {
        const LoadVideoGroupsXML::Result result =
            LoadVideoGroupsXML::loadFromFile(u"/nonexistent/VideoMetadata.xml"_s);
        QVERIFY(!result.ok());
        // The message has to name the path; anything after it is left unchecked.
        QVERIFY2(result.error.startsWith(u"Cannot read the video metadata /nonexistent/VideoMetadata.xml"_s),
                 qPrintable(result.error));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueLoader)
#include "tst_catalogueloader.moc"
