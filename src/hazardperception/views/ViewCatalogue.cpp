#include "ViewCatalogue.h"

#include "platform/ViewRegistry.h"

#include <QDirIterator>
#include <QHash>
#include <QUrl>

using namespace Qt::StringLiterals;

QList<ViewCatalogue::Screen> &ViewCatalogue::screens()
{
    // Made on first use, since screens enlist themselves while the program's statics are made.
    static QList<Screen> enlisted;
    return enlisted;
}

void ViewCatalogue::registerAll(ViewRegistry &registry)
{
    // The module's screen pages by file name, as its resources carry them.
    QHash<QString, QUrl> pages;
    QDirIterator files(u":/qt/qml/HazardPerception/qml/views"_s, {u"*Page.qml"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        pages.insert(files.fileName(), QUrl(u"qrc"_s + path));
    }
    for (const Screen &screen : std::as_const(screens())) {
        QUrl page;
        for (const QMetaObject *type = screen.metaObject; type && page.isEmpty(); type = type->superClass())
            page = pages.value(QString::fromLatin1(type->className()) + u"Page.qml"_s);
        registry.add(QString::fromLatin1(screen.metaObject->className()), screen.make, page);
    }
}
