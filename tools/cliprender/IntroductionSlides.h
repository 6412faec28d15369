#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

// The introduction film: a few slides, shown one after another over the video's duration, that
// explain how the hazard perception test works and is scored.
class IntroductionSlides
{
public:
    // The slides are drawn at one frame size.
    IntroductionSlides(double duration, QSize frame);

    void paint(QPainter &painter, QSize frame, double t) const;
    double representativeTime() const { return slideLength() * 0.5; }

private:
    struct Slide
    {
        QString title;
        QStringList lines;
    };
    double slideLength() const { return m_duration / double(m_slides.size()); }
    // Each slide stays still but for its fades and the scoring marker, so it is drawn once.
    QImage paintStill(QSize frame, int index) const;
    static QRectF scoringArea(QSize frame);
    static void paintScoringWindows(QPainter &painter, const QRectF &area);
    static void paintScoringMarker(QPainter &painter, const QRectF &area, double progress);

    double m_duration;
    QList<Slide> m_slides;
    QList<QImage> m_stills;
};
