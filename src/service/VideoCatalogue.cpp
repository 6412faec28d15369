/*
 * Reads the video metadata XML into a map of videos by id and a set of category ids, from which
 * the lookups then answer. Nothing here locks, so load has to finish before threads share the
 * catalogue. The pointers handed out lead into the map itself.
 */
#include "VideoCatalogue.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string_view>

std::string VideoCatalogue::load(const std::string &metadataFile)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(metadataFile.c_str());
    if (!parsed)
        return metadataFile + ": " + parsed.description();
    for (const pugi::xml_node category : document.child("categories").children("category")) {
        const int categoryId = category.attribute("id").as_int();
        m_categories.insert(categoryId);
        constexpr std::string_view VOLUME = "Volume ";
        const std::string_view name = category.attribute("displayName").as_string();
        // A display name of "Volume 3" gives "vol3/"; a name without that prefix gives no
        // sub-folder.
        const std::string subFolder =
            name.starts_with(VOLUME) ? "vol" + std::string(name.substr(VOLUME.size())) + "/" : std::string();
        for (const pugi::xml_node video : category.children("video")) {
            // pugixml reads a missing element or attribute as empty, so a video without a file
            // keeps an empty url.
            const std::string url = video.child("file").attribute("url").as_string();
            m_videos[video.attribute("id").as_int()] =
                Video{categoryId, video.attribute("isTestClip").as_int() == 1, url,
                      "assets/videos/" + subFolder + std::filesystem::path(url).filename().string()};
        }
    }
    if (m_videos.empty())
        return metadataFile + ": no videos";
    return {};
}

const VideoCatalogue::Video *VideoCatalogue::video(int videoId) const
{
    const auto found = m_videos.find(videoId);
    return found == m_videos.end() ? nullptr : &found->second;
}

bool VideoCatalogue::isTestModeVideo(int videoId) const
{
    const Video *found = video(videoId);
    return found && found->isTestClip;
}
