#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

// What the service needs from the video metadata file: each video's category, whether it is a
// test-mode video, and the relative address of its file.
class VideoCatalogue
{
public:
    struct Video
    {
        int categoryId = 0;
        bool isTestClip = false;
        std::string url;
    };

    // Empty error text on success.
    std::string load(const std::string &metadataFile);

    const Video *video(int videoId) const;
    bool hasCategory(int categoryId) const { return m_categories.contains(categoryId); }
    bool isTestModeVideo(int videoId) const;

private:
    std::map<int, Video> m_videos;
    std::set<int> m_categories;
};
