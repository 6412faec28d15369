/*
 * Holds the text of six fixed slides and plays them as a film that gives each slide an equal share
 * of the duration. The constructor renders each slide to an image once; paint then maps a time to
 * a slide, draws its image and adds what moves, the scoring marker and the fades. The scoring bars
 * belong to the still while their marker is drawn per frame, so both take their place from
 * scoringArea. Both passes treat index 3 as the scoring slide, which ties the code to the order of
 * the list.
 */
#include "IntroductionSlides.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

// The duration must be above zero, since paint divides by the slide length. Fonts are already used
// here, so a QGuiApplication has to exist first.
IntroductionSlides::IntroductionSlides(double duration, QSize frame) : m_duration(duration)
{
    m_slides = {
        {u"Hazard perception"_s, {u"How the test works"_s}},
        {u"Watch the clips"_s,
         {u"Each clip is filmed from the driver's seat and shows everyday road situations."_s,
          u"Watch it as you would drive: look well ahead and check the sides of the road."_s}},
        {u"Tap when a hazard starts to develop"_s,
         {u"A developing hazard is something that would make you take action, such as slowing down or changing direction."_s,
          u"Tap the video as soon as you see one start to develop. Each tap shows a red flag."_s}},
        {u"Five scoring windows"_s,
         {u"Every developing hazard has five scoring windows. The earlier you tap, the more you score: 5, 4, 3, 2 or 1 point."_s}},
        {u"Don't tap all the time"_s,
         {u"Tapping continuously, in fast bursts or in a regular rhythm is abnormal tapping."_s,
          u"A clip with abnormal tapping scores zero."_s}},
        {u"See the answers"_s,
         {u"Afterwards, watch the clip again with the answers: a red circle marks each scoring hazard, a yellow circle something to keep an eye on, a blue square a road sign."_s,
          u"Good luck!"_s}},
    };
    // The list must be complete by now: paintStill reads its slide from m_slides and draws one dot
    // per entry. Stills are appended in slide order, so one index serves both lists.
    for (int i = 0; i < m_slides.size(); ++i)
        m_stills.append(paintStill(frame, i));
}

void IntroductionSlides::paint(QPainter &painter, QSize frame, double t) const
{
    // With a duration of 60 each slide lasts 10 s, so t = 25 gives index 2 and local 5. At t = 60
    // the division gives 6, which the clamp brings back to the last slide, index 5.
    const int index = std::clamp(int(t / slideLength()), 0, int(m_slides.size()) - 1);
    const double local = t - index * slideLength();
    // The still is not scaled, while the marker and the fade are measured from frame, so frame
    // must be the size given to the constructor.
    painter.drawImage(0, 0, m_stills[index]);
    painter.setRenderHint(QPainter::Antialiasing);
    if (index == 3)
        paintScoringMarker(painter, scoringArea(frame), local / slideLength());

    // Each slide fades in from and out to black.
    const double fade = std::max(std::clamp(1 - local / 0.4, 0.0, 1.0),
                                 std::clamp((local - (slideLength() - 0.4)) / 0.4, 0.0, 1.0));
    // fade is the opacity of the black cover: 0.1 s into a slide it is 1 - 0.25 = 0.75, an alpha
    // of 191. Between the two ramps it is 0 and nothing is painted.
    if (fade > 0)
        painter.fillRect(QRectF(QPointF(0, 0), frame), QColor(0, 0, 0, int(255 * fade)));
}

QRectF IntroductionSlides::scoringArea(QSize frame)
{
    return QRectF(frame.width() * 0.1, frame.height() * 0.6, frame.width() * 0.8, frame.height() * 0.16);
}

QImage IntroductionSlides::paintStill(QSize frame, int index) const
{
    const double w = frame.width();
    const double h = frame.height();
    const Slide &slide = m_slides[index];
    QImage image(frame, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);

    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0, QColor(0x0f, 0x2a, 0x44));
    background.setColorAt(1, QColor(0x1d, 0x4e, 0x6e));
    painter.fillRect(QRectF(0, 0, w, h), background);
    painter.fillRect(QRectF(0, 0, w, h * 0.02), QColor(0xff, 0xd2, 0x1a));

    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    painter.setPen(Qt::white);
    if (index == 0) {
        font.setPixelSize(int(h * 0.11));
        painter.setFont(font);
        painter.drawText(QRectF(0, h * 0.3, w, h * 0.16), Qt::AlignCenter, slide.title);
        font.setBold(false);
        font.setPixelSize(int(h * 0.065));
        painter.setFont(font);
        painter.setPen(QColor(0xff, 0xd2, 0x1a));
        painter.drawText(QRectF(0, h * 0.48, w, h * 0.1), Qt::AlignCenter, slide.lines.first());
    } else {
        // The longest titles step down in size until they fit on one line.
        const QRectF titleBox(w * 0.07, h * 0.1, w * 0.86, h * 0.12);
        // If no size fits, the font keeps the last one tried, 9 pixels.
        for (int pixels = int(h * 0.075); pixels > 8; --pixels) {
            font.setPixelSize(pixels);
            if (QFontMetricsF(font).horizontalAdvance(slide.title) <= titleBox.width())
                break;
        }
        painter.setFont(font);
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, slide.title);
        font.setBold(false);
        font.setPixelSize(int(h * 0.05));
        painter.setFont(font);
        painter.setPen(QColor(0xe4, 0xee, 0xf4));
        double y = h * 0.28;
        for (const QString &line : slide.lines) {
            const QRectF box(w * 0.07, y, w * 0.86, h * 0.5);
            // The wrapped height is measured with the same box and flags as the drawing, so the
            // next paragraph starts just below this one however many lines it took.
            const QRectF used = painter.boundingRect(box, Qt::TextWordWrap, line);
            painter.drawText(box, Qt::TextWordWrap, line);
            y += used.height() + h * 0.04;
        }
        if (index == 3)
            paintScoringWindows(painter, scoringArea(frame));
    }

    // Where the film is: one dot per slide.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_slides.size(); ++i) {
        painter.setBrush(i == index ? QColor(0xff, 0xd2, 0x1a) : QColor(0x6a, 0x8c, 0xa8));
        // Subtracting half of size - 1 centres the row: six slides run from -2.5 to 2.5 steps, so
        // at height 360 the dots lie 18 pixels apart, from 45 left to 45 right of the middle.
        painter.drawEllipse(QPointF(w / 2 + (i - (m_slides.size() - 1) / 2.0) * h * 0.05, h * 0.92), h * 0.01,
                            h * 0.01);
    }
    return image;
}

void IntroductionSlides::paintScoringWindows(QPainter &painter, const QRectF &area)
{
    static const std::array<QColor, 5> colours{QColor(0x2e, 0xb8, 0x4a), QColor(0x8c, 0xc8, 0x3a),
                                               QColor(0xe8, 0xc8, 0x2a), QColor(0xf0, 0x8a, 0x24),
                                               QColor(0xe0, 0x3a, 0x2a)};
    // The bars fill the upper 55% of the area; the rest is left for the marker, which must use the
    // same factor.
    const double bar = area.height() * 0.55;
    const double width = area.width() / 5;
    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    font.setPixelSize(int(bar * 0.55));
    painter.setFont(font);
    for (int i = 0; i < 5; ++i) {
        const QRectF window(area.left() + i * width, area.top(), width - 2, bar);
        painter.fillRect(window, colours[size_t(i)]);
        painter.setPen(QColor(0x10, 0x20, 0x30));
        painter.drawText(window, Qt::AlignCenter, QString::number(5 - i));
    }
}

void IntroductionSlides::paintScoringMarker(QPainter &painter, const QRectF &area, double progress)
{
    // A marker sweeps across the windows like the playing position.
    const double bar = area.height() * 0.55;
    // The marker rests at the left end for the first tenth of the slide and at the right end for
    // the last; progress 0.5 puts it in the middle.
    const double x = area.left() + area.width() * std::clamp((progress - 0.1) / 0.8, 0.0, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF{QPointF(x, area.top() + bar + 2), QPointF(x - bar * 0.3, area.bottom()),
                                  QPointF(x + bar * 0.3, area.bottom())});
}
