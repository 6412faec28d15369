#pragma once

#include <QPainter>
#include <QString>
#include <QStringList>

// The introduction film: a few slides, shown one after another over the video's duration, that
// explain how the hazard perception test works and is scored.
class IntroductionSlides
{
public:
    explicit IntroductionSlides(double duration);

    void paint(QPainter &painter, QSize frame, double t) const;
    double representativeTime() const { return slideLength() * 0.5; }

private:
    struct Slide
    {
        QString title;
        QStringList lines;
    };
    double slideLength() const { return m_duration / double(m_slides.size()); }
    static void paintScoringWindows(QPainter &painter, const QRectF &area, double progress);

    double m_duration;
    QList<Slide> m_slides;
};
