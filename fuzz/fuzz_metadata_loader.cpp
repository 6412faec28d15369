#include "classes/LoadVideoGroupsXML.h"

#include <cstdlib>

// The bytes are the metadata document. A load either succeeds with at least the minimum of
// categories, every link holding a video of its group, or fails with a message and no groups.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const LoadVideoGroupsXML::Result result = LoadVideoGroupsXML::loadFromData(xml);
    if (!result.ok()) {
        if (!result.groups.isEmpty())
            std::abort();
        return 0;
    }
    if (result.groups.size() < LoadVideoGroupsXML::MINIMUM_CATEGORY_COUNT)
        std::abort();
    for (const HPTVideoGroupPtr &group : result.groups) {
        for (const HPTVideoLinkPtr &link : group->videoLinks) {
            if (!link->testModeVideo && !link->learnModeVideo)
                std::abort();
            for (const HPTVideoPtr &video : {link->testModeVideo, link->learnModeVideo}) {
                if (video && (!group->videos.contains(video) || video->name != link->name))
                    std::abort();
            }
        }
    }
    return 0;
}
