#pragma once

#include "MockTestChartPoint.h"
#include "classes/objects/MockTestRecord.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A learner's stored mock tests over time: a point per test in date order, evenly spaced left to
// right, its height the share of that test's maximum it scored, and the pass mark as a line. Tests
// of different formats (after a change of account type) have other maxima and pass marks, so each
// is drawn as a share of its own maximum and the line steps to its own pass mark under its point.
// Its user sets the records; it lays them out again whenever the area it fills changes size. It
// works out where everything goes; its QML panel draws it.
class MockTestChart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that shows it.")
    // The area the points' centres and the line lie in, as its panel lays it out.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    // The least room between two points' centres, so that each can still be tapped on its own.
    Q_PROPERTY(qreal minimumSpacing READ minimumSpacing WRITE setMinimumSpacing NOTIFY sizeChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY refreshed)
    Q_PROPERTY(QVariantList points READ pointsForQml NOTIFY refreshed)
    // The pass line: horizontal stretches, each its x, y and width (no height).
    Q_PROPERTY(QVariantList passLine READ passLineForQml NOTIFY refreshed)
    Q_PROPERTY(QString caption READ caption NOTIFY refreshed)
    Q_PROPERTY(QString passMarkText READ passMarkText NOTIFY refreshed)
    // What the top of the area stands for: the maximum when every test shown has the same, else 100%.
    Q_PROPERTY(QString topLabel READ topLabel NOTIFY refreshed)
    Q_PROPERTY(QString firstDate READ firstDate NOTIFY refreshed)
    Q_PROPERTY(QString lastDate READ lastDate NOTIFY refreshed)

public:
    explicit MockTestChart(QObject *parent = nullptr);

    // Any order; drawn by date, the earlier of two at the same time first.
    void setRecords(QList<MockTestRecord> records);

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);
    qreal minimumSpacing() const { return m_minimumSpacing; }
    void setMinimumSpacing(qreal spacing);

    // Once a first mock test is stored.
    bool shown() const { return !m_records.isEmpty(); }
    const QList<MockTestChartPoint> &pointList() const { return m_points; }
    const QList<QRectF> &passLineList() const { return m_passLine; }
    const QString &caption() const { return m_caption; }
    const QString &passMarkText() const { return m_passMarkText; }
    const QString &topLabel() const { return m_topLabel; }
    const QString &firstDate() const { return m_firstDate; }
    const QString &lastDate() const { return m_lastDate; }
    // The stored mock test of the point, or -1.
    int recordIdAt(int index) const;

signals:
    void sizeChanged();
    void refreshed();

private:
    void refresh();
    QVariantList pointsForQml() const;
    QVariantList passLineForQml() const;

    QList<MockTestRecord> m_records;
    QSizeF m_size;
    qreal m_minimumSpacing = 0;
    QList<MockTestChartPoint> m_points;
    QList<QRectF> m_passLine;
    QString m_caption;
    QString m_passMarkText;
    QString m_topLabel;
    QString m_firstDate;
    QString m_lastDate;
};
