#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

struct HPTVideoLink;
class QQuickItem;
class QQuickWindow;
class VELKHazardPerceptionVideoPlayerMobile2;

// Walks the app in its real shell through every screen it has, from the start screen into the
// login screens, the study tabs, their help screens and the guide's sections, and saves a picture of the
// window at each as NN_name.png in the output folder.
class ScreenTour : public QObject
{
    Q_OBJECT

public:
    ScreenTour(VELKHazardPerceptionVideoPlayerMobile2 &app, QQuickWindow &window, QString outputFolder);

    // Turned to landscape first when asked. False when a screen did not show or a picture was
    // not saved; errors() tells which.
    bool run(bool landscape);
    const QStringList &errors() const { return m_errors; }
    const QStringList &saved() const { return m_saved; }

private:
    bool waitForScreen(const QString &type);
    void settle();
    bool allImagesLoaded(QQuickItem *item) const;
    void shoot(const QString &name);
    bool invoke(const char *method);
    // Closes the screen in front, back to the one under it.
    void back();
    // The login screen, its help and the account-type chooser, and back to the start screen.
    void showLoginScreens();
    void enterStudyTabs();
    void showSynchronisingUser();
    void storeSampleAttempts();
    // The results of a scored and of a voided test, each from its top and scrolled to its end.
    void showResults();
    void shootResults(const std::shared_ptr<HPTVideoLink> &link, const QList<double> &taps,
                      const QString &name);
    void scrollToEnd(const QString &flickable);
    // Both groups of video file management, its busy indicator mid-download, and its help.
    void tourFileManagement();
    // A mock test's introduction, its first clip's start and the question of leaving it.
    void showMockTestStart();
    // Two stored mock tests, a fail and then a pass: the progress screen's chart of them, and the
    // pass's result opened from its point, from its top and scrolled to its end.
    void showMockTestResults();
    void storeMockTest(qint64 date, quint32 seed, int scoreForOneHazard);
    // The player in a test of the first clip, once the clip has played a while.
    void showPlayer();
    void fail(const QString &message) { m_errors.append(message); }

    VELKHazardPerceptionVideoPlayerMobile2 &m_app;
    QQuickWindow &m_window;
    QString m_outputFolder;
    int m_shot = 0;
    QStringList m_errors;
    QStringList m_saved;
};
