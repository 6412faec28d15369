#pragma once

#include "classes/objects/CurrentlyShowingVideo.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The end of a run of a practice clip: after a test the score with a verdict or the reasons the
// run was voided, after an answers run tapping tips. From here the clip is retaken, its answers
// shown, or another clip chosen. Opened from a mock test's result it shows that clip's stored attempt,
// and another clip is chosen there.
class LZVideoResultsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(bool scoreVisible READ scoreVisible NOTIFY textsChanged)
    Q_PROPERTY(QString score READ score NOTIFY textsChanged)
    Q_PROPERTY(QString message READ message NOTIFY textsChanged)
    // After a test, below the message: how each hazard scored, or the taps that voided the run.
    Q_PROPERTY(QString breakdownTitle READ breakdownTitle NOTIFY textsChanged)
    Q_PROPERTY(QStringList breakdown READ breakdown NOTIFY textsChanged)

public:
    static const QString READY_TO_PLAY_VIEW;
    static const QString TEXT_SCORE;
    static const QString TEXT_SCORE_VOIDED;
    static const QString TEXT_ATTEMPT_NOT_FOUND;
    static const QString TEXT_CONGRATULATIONS;
    static const QString TEXT_VOIDED_START;
    static const QString TEXT_VOIDED_REAL_TEST;
    static const QString TEXT_VOIDED_NOT_THE_SAME;
    static const QString TEXT_TEST_TIPS;
    static const QString TEXT_ANSWERS_TIPS;

    explicit LZVideoResultsView(QObject *parent = nullptr);

    const std::shared_ptr<CurrentlyShowingVideo> &loadedVideo() const { return m_loadedVideo; }
    bool scoreVisible() const { return m_scoreVisible; }
    QString score() const { return m_score; }
    QString message() const { return m_message; }
    QString breakdownTitle() const { return m_breakdownTitle; }
    QStringList breakdown() const { return m_breakdown; }

    Q_INVOKABLE void retakeTest();
    Q_INVOKABLE void showAnswers();
    Q_INVOKABLE void watchAnotherVideo();

signals:
    void textsChanged();

protected:
    void created() override;
    void activated() override;

private:
    void openReadyToPlay(bool testMode);
    void fillBreakdown(const HPTVideoLink &link, const QStringList &clicks,
                       const CheatDetectionResults *cheating);

    std::shared_ptr<CurrentlyShowingVideo> m_loadedVideo;
    bool m_scoreVisible = false;
    QString m_score;
    QString m_message;
    QString m_breakdownTitle;
    QStringList m_breakdown;
};
HP_SCREEN(LZVideoResultsView)
