#pragma once

#include "classes/MockTestFormat.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QtQml/qqmlregistration.h>

// Before a mock test: its rules, the format it takes for the learner's account type and why. Starting
// draws the clips and shows the first clip's start screen.
class LZMockTestIntroView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString rules READ rules NOTIFY textsChanged)
    Q_PROPERTY(QString reason READ reason NOTIFY textsChanged)

public:
    static const QString CLIP_START_VIEW;

    explicit LZMockTestIntroView(QObject *parent = nullptr);

    QString header() const { return title(); }
    QString rules() const { return m_rules; }
    QString reason() const { return m_reason; }
    const MockTestFormat &format() const { return m_format; }

    Q_INVOKABLE void start();

signals:
    void textsChanged();

protected:
    void created() override;
    void activated() override;

private:
    QString m_testGroupDescription;
    MockTestFormat m_format;
    QString m_rules;
    QString m_reason;
};

HP_SCREEN(LZMockTestIntroView)
