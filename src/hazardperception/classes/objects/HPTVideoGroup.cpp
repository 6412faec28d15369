/*
 * Turns a category element into its videos and its clips, where a clip joins the test and learn
 * videos of one name. getFromXML numbers both from 1 as it meets them and gathers the clips in a
 * map keyed by name. A map iterates by key, so extractValues loses the file order and
 * sortVideoLinks restores it from the numbers. One bad video discards the whole group.
 */
#include "HPTVideoGroup.h"

#include "classes/GlobalTracer.h"
#include "classes/MetadataXmlContext.h"

#include <pugixml.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;

void HPTVideoGroup::sortVideoLinks(QList<HPTVideoLinkPtr> &vls)
{
    const TracedCall traced(u"HPTVideoGroup.sortVideoLinks"_s, {{u"vls"_s, u"vls not NULL"_s}});
    // Links with equal sortOrder keep their relative order. The comparison dereferences both
    // pointers, so the list must hold no null.
    std::stable_sort(vls.begin(), vls.end(), [](const HPTVideoLinkPtr &a, const HPTVideoLinkPtr &b) {
        return a->sortOrder < b->sortOrder;
    });
}

QList<HPTVideoLinkPtr> HPTVideoGroup::extractValues(const LinkMap &map)
{
    // The entry is the map itself (shared, not copied).
    const auto traced =
        TracedCall::withWholeParams(u"HPTVideoGroup.extractValues"_s, QVariant::fromValue(map));
    // The values come in ascending order of their names, not in the order they were added.
    QList<HPTVideoLinkPtr> values = map.values();
    return values;
}

HPTVideoGroupPtr HPTVideoGroup::getFromXML(pugi::xml_node videoGroupXML, int sortOrder,
                                           MetadataXmlContext &context)
{
    TracedCall traced(u"HPTVideoGroup.getFromXML"_s,
                      {{u"sortOrder"_s, sortOrder},
                       {u"videoGroupXML"_s, GlobalTracer::marker(bool(videoGroupXML), u"XML not NULL"_s)}});
    auto group = std::make_shared<HPTVideoGroup>();
    group->id = MetadataXmlContext::integer(videoGroupXML, "id");
    group->displayName = MetadataXmlContext::text(videoGroupXML, "displayName");
    group->sortOrder = sortOrder;

    // The counters advance separately: videos named A, A, B get sortOrder 1, 2, 3, while clips A
    // and B get 1 and 2.
    int videoCounter = 1;
    int linkCounter = 1;
    LinkMap links;
    for (pugi::xml_node videoXML = videoGroupXML.child("video"); videoXML;
         videoXML = videoXML.next_sibling("video")) {
        // On failure the videos read so far are dropped with the group.
        HPTVideoPtr video = HPTVideo::GetFromXML(videoXML, group->id, context);
        if (!video) {
            traced.keepEntry();
            return nullptr;
        }
        video->groupSortOrder = group->sortOrder;
        video->sortOrder = videoCounter++;
        group->videos.append(video);

        // For a new name the map inserts a null pointer, and the reference lets the code below
        // fill it in place. A later video of the same name and kind replaces the earlier one in
        // the link, while both stay in the videos list.
        HPTVideoLinkPtr &link = links[video->name];
        if (!link) {
            link = std::make_shared<HPTVideoLink>();
            link->name = video->name;
            link->sortOrder = linkCounter++;
        }
        (video->isTestClip ? link->testModeVideo : link->learnModeVideo) = video;
    }
    group->videoLinks = extractValues(links);
    sortVideoLinks(group->videoLinks);
    return group;
}
