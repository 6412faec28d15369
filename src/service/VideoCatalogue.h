#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

// What the service needs from the video metadata file: each video's category, whether it is a
// test-mode video, and where its file lies: at the metadata's relative address, or where an app
// folder carries it ("assets/videos/" + "vol<N>/" for a volume's videos + the file name).
class VideoCatalogue
{
public:
    struct Video
    {
        int categoryId = 0;
        bool isTestClip = false;
        std::string url;
        std::string carriedPath;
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
