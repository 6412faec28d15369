#include "classes/objects/HPTVideoLink.h"
#include "components/HazardPerceptionProgressBar.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

// The bytes are a tap list as stored with an attempt. It is read into a clip's two videos as the
// summary row gives it, then marked on a learn-mode progress bar, which is where its texts become
// times. The pieces must join back into the text, and no piece may make more than one marker.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString clicks = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    HPTVideoLink link;
    link.testModeVideo = std::make_shared<HPTVideo>();
    link.learnModeVideo = std::make_shared<HPTVideo>();
    link.readLastAttemptDetailsFromSQL(
        {{u"lastClicks"_s, clicks}, {u"lastScore"_s, 3}, {u"lastAttemptDate"_s, 1417091304}});
    const QStringList &pieces = link.learnModeVideo->previousAttemptClicks;
    if (pieces != link.testModeVideo->previousAttemptClicks || pieces.join(u',') != clicks ||
        pieces.isEmpty() != clicks.isEmpty())
        std::abort();

    HazardPerceptionProgressBar bar;
    bar.totalLength = 60;
    bar.showClickLocations = true;
    bar.setArea(QRectF(0, 0, 600, 40));
    bar.createCuePointsAndClickLocations(&pieces, 1.5);
    if (bar.clickMarkerList().size() > pieces.size())
        std::abort();
    return 0;
}
