#pragma once

#include "HPTVideo.h"

#include <QVariantMap>

#include <optional>

// One practice clip: its test video and its learn video, paired by display name.
struct HPTVideoLink
{
    QString name;
    HPTVideoPtr testModeVideo;
    HPTVideoPtr learnModeVideo;
    double sortOrder = 0;

    QString displayName() const;
    const QList<HPTScoringHazard> *scoringHazards() const;
    int lastScore() const;
    int maxScorePossible() const;
    bool lastScoreWasAPass() const;
    bool hasBeenAttempted() const;
    QDateTime lastAttemptDate() const;
    QString indicatorColor() const;
    QString thumbnailImageUrl() const;
    bool isAllFilesPresent() const;

    void clearHasBeenAttemptedCache() { m_hasBeenAttempted.reset(); }

    // Takes the user's last-attempt summary of this clip from its userVideos row (lastClicks,
    // lastScore, lastAttemptDate) into both videos.
    void readLastAttemptDetailsFromSQL(const QVariantMap &row);

private:
    mutable std::optional<bool> m_hasBeenAttempted;
};

using HPTVideoLinkPtr = std::shared_ptr<HPTVideoLink>;
