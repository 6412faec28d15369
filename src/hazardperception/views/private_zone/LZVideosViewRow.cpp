/*
 * Copies what one list row shows out of its clip at construction, using the list's helpers for the
 * bar and the date. The link must not be null.
 */
#include "LZVideosViewRow.h"

#include "LZVideosView.h"
#include "classes/AppUtils.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

LZVideosViewRow::LZVideosViewRow(const HPTVideoLinkPtr &link, const QString &appFolder, QObject *parent)
    : QObject(parent), m_name(link->name), m_bcScore(this), m_attempted(link->hasBeenAttempted())
{
    if (link->testModeVideo) {
        m_thumbnailRelativeFilePath =
            AppUtils::getEmbeddedVideoThumbnailImageRelativeFilePath(*link->testModeVideo);
        const QString file = QDir(appFolder).filePath(m_thumbnailRelativeFilePath);
        // The source stays empty unless the picture is really on disk, while the relative path is
        // kept either way.
        if (!m_thumbnailRelativeFilePath.isEmpty() && QFileInfo(file).isFile())
            m_thumbnailSource = QUrl::fromLocalFile(file);
    }
    m_bcScore.barChartElements = LZVideosView::getBarChartElements(*link);
    m_bcScore.refresh();
    if (m_attempted) {
        // A last score of 12 with 75 possible reads "12 out of 75"; an unattempted clip leaves
        // both texts empty.
        m_scoreText =
            QString::number(link->lastScore()) + u" out of "_s + QString::number(link->maxScorePossible());
        m_whenText = LZVideosView::getLastAttemptDateText(*link);
    }
}
