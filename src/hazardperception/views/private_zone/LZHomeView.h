#pragma once

#include "components/HorizontalStackedBarChart.h"
#include "components/MockTestChart.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The Progress tab's first screen: how the current user stands on the clips of the volume, as
// counts, sentences and coloured bars, their mock tests over time, with the last synchronisation
// for users who synchronise, shortcuts while nothing has been attempted, help and logout. It computes its
// content when it is made, and again after a synchronisation started from it.
class LZHomeView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(HorizontalStackedBarChart *bcVideos READ bcVideos CONSTANT)
    Q_PROPERTY(HorizontalStackedBarChart *bcVideosPassed READ bcVideosPassed CONSTANT)
    Q_PROPERTY(HorizontalStackedBarChart *bcVideosNotPassedLessThan80Percent READ
                   bcVideosNotPassedLessThan80Percent CONSTANT)
    Q_PROPERTY(HorizontalStackedBarChart *bcVideosNotPassedLessThan40Percent READ
                   bcVideosNotPassedLessThan40Percent CONSTANT)
    Q_PROPERTY(HorizontalStackedBarChart *bcVideosNotYetSeen READ bcVideosNotYetSeen CONSTANT)
    // The stored mock tests over time; shown once there is one.
    Q_PROPERTY(MockTestChart *mockTestChart READ mockTestChart CONSTANT)
    Q_PROPERTY(QString videosPassedCount READ videosPassedCount NOTIFY contentChanged)
    Q_PROPERTY(QString videosPassedText READ videosPassedText NOTIFY contentChanged)
    Q_PROPERTY(QString videosNotPassedLessThan80PercentCount READ videosNotPassedLessThan80PercentCount NOTIFY
                   contentChanged)
    Q_PROPERTY(QString videosNotPassedLessThan80PercentText READ videosNotPassedLessThan80PercentText NOTIFY
                   contentChanged)
    Q_PROPERTY(QString videosNotPassedLessThan40PercentCount READ videosNotPassedLessThan40PercentCount NOTIFY
                   contentChanged)
    Q_PROPERTY(QString videosNotPassedLessThan40PercentText READ videosNotPassedLessThan40PercentText NOTIFY
                   contentChanged)
    Q_PROPERTY(QString videosNotYetSeenCount READ videosNotYetSeenCount NOTIFY contentChanged)
    Q_PROPERTY(QString videosNotYetSeenText READ videosNotYetSeenText NOTIFY contentChanged)
    Q_PROPERTY(QString dateLastSynced READ dateLastSynced NOTIFY contentChanged)
    // grpGoToVideos and grpGettingStarted: while the user has attempted no clip.
    Q_PROPERTY(bool shortcutsVisible READ shortcutsVisible NOTIFY contentChanged)
    // grpSync: for users who synchronise.
    Q_PROPERTY(bool syncVisible READ syncVisible NOTIFY contentChanged)
    Q_PROPERTY(QString logoutCaption READ logoutCaption NOTIFY logoutCaptionChanged)

public:
    static const QString TITLE;
    static const QString SYNC_FAILED;
    static const QString LOGOUT_CAPTION_WEB_ACCOUNT;
    static const QString LOGOUT_CAPTION_LOCAL_ACCOUNT;
    static const QString MOCK_TEST_RESULT_VIEW;

    explicit LZHomeView(QObject *parent = nullptr);

    HorizontalStackedBarChart *bcVideos() { return &m_bcVideos; }
    HorizontalStackedBarChart *bcVideosPassed() { return &m_passed.key; }
    HorizontalStackedBarChart *bcVideosNotPassedLessThan80Percent() { return &m_nearMiss.key; }
    HorizontalStackedBarChart *bcVideosNotPassedLessThan40Percent() { return &m_failed.key; }
    HorizontalStackedBarChart *bcVideosNotYetSeen() { return &m_notSeen.key; }
    MockTestChart *mockTestChart() { return &m_mockTests; }

    const QString &videosPassedCount() const { return m_passed.count; }
    const QString &videosPassedText() const { return m_passed.text; }
    const QString &videosNotPassedLessThan80PercentCount() const { return m_nearMiss.count; }
    const QString &videosNotPassedLessThan80PercentText() const { return m_nearMiss.text; }
    const QString &videosNotPassedLessThan40PercentCount() const { return m_failed.count; }
    const QString &videosNotPassedLessThan40PercentText() const { return m_failed.text; }
    const QString &videosNotYetSeenCount() const { return m_notSeen.count; }
    const QString &videosNotYetSeenText() const { return m_notSeen.text; }
    const QString &dateLastSynced() const { return m_dateLastSynced; }
    bool shortcutsVisible() const { return m_shortcutsVisible; }
    bool syncVisible() const { return m_syncVisible; }
    const QString &logoutCaption() const { return m_logoutCaption; }

    Q_INVOKABLE void logout();
    Q_INVOKABLE void goToVideos();
    Q_INVOKABLE void goToGettingStarted();
    Q_INVOKABLE void syncWithServer();
    Q_INVOKABLE void showHelp();
    // The result of the chart's point, in date order from 0.
    Q_INVOKABLE void openMockTest(int index);

signals:
    void contentChanged();
    void logoutCaptionChanged();

protected:
    void created() override;

private:
    // One category row: its count, its sentence and its colour key.
    struct Category
    {
        Category(QString categoryLabel, quint32 categoryColor, QString sentenceEnding, QObject *owner)
            : label(std::move(categoryLabel)), color(categoryColor), ending(std::move(sentenceEnding)),
              key(owner)
        {}

        QString label;
        quint32 color;
        QString ending;
        QString count;
        QString text;
        HorizontalStackedBarChart key;
    };

    void displayCurrentUser();
    static void fill(Category &category, int count);
    void synchronise();

    HorizontalStackedBarChart m_bcVideos;
    Category m_passed;
    Category m_nearMiss;
    Category m_failed;
    Category m_notSeen;
    MockTestChart m_mockTests;
    QString m_dateLastSynced;
    bool m_shortcutsVisible = false;
    bool m_syncVisible = false;
    QString m_logoutCaption = LOGOUT_CAPTION_LOCAL_ACCOUNT;
};
HP_SCREEN(LZHomeView)
