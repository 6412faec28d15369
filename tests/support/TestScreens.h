#pragma once

#include "platform/View.h"
#include "platform/ViewNavigator.h"
#include "platform/ViewRegistry.h"

#include <QStringList>

// Stand-in screens for the navigation tests. Each notes its lifecycle in a shared log: "A+x" made
// with data x, "A>" became active, "A<" stopped being active, "~A" destroyed. A type whose name
// begins with K keeps itself alive; one that begins with P opens a B on its first activation; one
// that begins with Home hides the title bar and the tab bar, as the start screens do.
class TestScreen : public View
{
    Q_OBJECT

public:
    explicit TestScreen(QString type, QObject *parent = nullptr) : View(parent), m_type(std::move(type))
    {
        setKeepAlive(m_type.startsWith(u'K'));
        setTitle(m_type);
        if (m_type.startsWith(u"Home")) {
            setActionBarVisible(false);
            setTabBarVisible(false);
        }
    }
    ~TestScreen() override { log().append(u'~' + m_type); }

    static QStringList &log()
    {
        static QStringList entries;
        return entries;
    }

    // Every type in the list, each drawn by the same page.
    static void registerTypes(ViewRegistry &registry, const QStringList &types, const QUrl &qmlFile = {})
    {
        for (const QString &type : types)
            registry.add(
                type, [type] { return new TestScreen(type); }, qmlFile);
    }

    int activations = 0;

protected:
    void created() override { log().append(m_type + u'+' + data().toString()); }
    void activated() override
    {
        using namespace Qt::StringLiterals;

        log().append(m_type + u'>');
        if (m_type.startsWith(u'P') && activations++ == 0)
            navigator()->pushView(u"B"_s);
    }
    void deactivated() override { log().append(m_type + u'<'); }

private:
    QString m_type;
};
