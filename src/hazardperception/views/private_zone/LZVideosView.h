#pragma once

#include "classes/BarChartElement.h"
#include "classes/objects/HPTVideoGroup.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The videos list: every clip of the volume in catalogue order with its last result, read again
// from the database each time the list comes to the front. Choosing a clip opens its mode choice.
class LZVideosView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QList<QObject *> rows READ rows NOTIFY rowsChanged)

public:
    static const QString NO_ATTEMPT_DATE_TEXT;
    static const QString MODE_SELECTOR_VIEW;
    static const QString MOCK_TEST_INTRO_VIEW;

    explicit LZVideosView(QObject *parent = nullptr);
    ~LZVideosView() override;

    const HPTVideoGroupPtr &videoGroup() const { return m_videoGroup; }
    // One LZVideosViewRow per clip, once the list has been given its rows.
    const QList<QObject *> &rows() const { return m_rows; }

    // Gives the list its rows, once per screen: on the first activation, or the first resize.
    Q_INVOKABLE void bindPortrait();
    // The clip of that row; a selection of no row does nothing.
    Q_INVOKABLE void chooseVideo(int index);
    Q_INVOKABLE void showHelp();
    // The mock test control above the list; like a single clip, it needs every video file first.
    Q_INVOKABLE void startMockTest();

    // One element of value 1 in the clip's status colour; none for a colour outside the four.
    static QList<BarChartElement> getBarChartElements(const HPTVideoLink &link);
    // DD/MM/YYYY of the last attempt, in local time; "None" when the clip has no attempt date.
    static QString getLastAttemptDateText(const HPTVideoLink &link);

signals:
    void rowsChanged();

protected:
    void created() override;
    void activated() override;

private:
    HPTVideoGroupPtr m_videoGroup;
    QList<QObject *> m_rows;
    bool m_bindPortraitDone = false;
};
HP_SCREEN(LZVideosView)
