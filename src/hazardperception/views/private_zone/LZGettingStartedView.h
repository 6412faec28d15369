#pragma once

#include "classes/objects/GettingStartedOption.h"
#include "platform/View.h"
#include "views/ViewCatalogue.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The guide's first screen: the list of its sections, each opening a screen of its own. It stays
// alive while covered or while another tab is chosen, so its list is built once.
class LZGettingStartedView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator.")
    Q_PROPERTY(QVariantList sections READ sectionsForQml NOTIFY sectionsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    static const QString ALIAS_INTRO_VIDEO;
    static const QString ALIAS_HOW_TO_USE;
    static const QString ALIAS_HINTS_AND_TIPS;
    static const QString ALIAS_EXAMPLE_SCENARIOS;
    static const QString ALIAS_THE_REAL_TEST;
    static const QString ALIAS_VIDEO_FILE_MANAGEMENT;

    explicit LZGettingStartedView(QObject *parent = nullptr);

    const QList<GettingStartedOption> &sections() const { return m_sections; }
    // The row chosen last; -1 once the guide has been left, so the same row can be chosen again.
    int selectedIndex() const { return m_selectedIndex; }

    // Opens the section's screen.
    Q_INVOKABLE void chooseSection(int index);

    // The sections in list order; the file management one only on Android.
    static QList<GettingStartedOption> sectionsFor(bool android);

signals:
    void sectionsChanged();
    void selectedIndexChanged();

protected:
    void created() override;
    void activated() override;
    void deactivated() override;

private:
    QVariantList sectionsForQml() const;
    void setSelectedIndex(int index);

    QList<GettingStartedOption> m_sections;
    int m_selectedIndex = -1;
};
HP_SCREEN(LZGettingStartedView)
