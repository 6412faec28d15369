#pragma once

#include <QList>
#include <QMetaObject>

class View;
class ViewRegistry;

// Every screen of the app. A screen enlists itself with HP_SCREEN beside its class; its page is the
// QML file named after the class (<Class>Page.qml under qml/views/), or, where it has none, the page
// of the nearest base class that has one (the help screens share HelpViewPage.qml). So a new screen
// is its header, its source and its page, and nothing here changes.
class ViewCatalogue
{
public:
    struct Screen
    {
        const QMetaObject *metaObject;
        View *(*make)();
    };

    // Registers every enlisted screen with its page.
    static void registerAll(ViewRegistry &registry);

    template<class T> static bool enlist()
    {
        screens().append(Screen{&T::staticMetaObject, []() -> View * { return new T; }});
        return true;
    }

private:
    static QList<Screen> &screens();
};

// Enlists the screen class in the catalogue; written after the class, in its header. The moc's output
// for the library includes every screen's header, so every screen the library holds is enlisted.
#define HP_SCREEN(Class) inline const bool hp_enlisted_##Class = ViewCatalogue::enlist<Class>();
