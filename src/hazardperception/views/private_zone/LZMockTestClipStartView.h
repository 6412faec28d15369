#pragma once

#include "classes/objects/MockTestRun.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

// "Clip n of N" of a mock test: the next clip starts in the player after a countdown of ten
// seconds, or at once at a tap. Leaving asks first, since the mock test would end.
class LZMockTestClipStartView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString header READ header NOTIFY textsChanged)
    Q_PROPERTY(QString info READ info NOTIFY textsChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)

public:
    static const QString PLAYER_VIEW;
    static constexpr int COUNTDOWN_SECONDS = 10;

    explicit LZMockTestClipStartView(QObject *parent = nullptr);

    const std::shared_ptr<MockTestRun> &run() const { return m_run; }
    QString header() const { return title(); }
    QString info() const;
    int secondsLeft() const { return m_secondsLeft; }

    // The tap anywhere on the page, or the end of the countdown.
    Q_INVOKABLE void start();
    // The back button: asks whether to end the mock test.
    Q_INVOKABLE void goBack();

signals:
    void textsChanged();
    void secondsLeftChanged();

protected:
    void created() override;
    void activated() override;
    void deactivated() override;

private:
    void tick();

    std::shared_ptr<MockTestRun> m_run;
    QTimer m_countdown;
    int m_secondsLeft = COUNTDOWN_SECONDS;
    bool m_started = false;
};

HP_SCREEN(LZMockTestClipStartView)
