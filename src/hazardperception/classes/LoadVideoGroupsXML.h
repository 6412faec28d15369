#pragma once

#include "classes/objects/HPTVideoGroup.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pugi {
class xml_document;
}

// Turns the metadata document into a new catalogue. A load either gives every category or, on
// the first fault, none at all and a message naming the element and line.
class LoadVideoGroupsXML
{
public:
    LoadVideoGroupsXML() = delete;

    struct Result
    {
        QList<HPTVideoGroupPtr> groups;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    // The categories that the file must hold at least: the introduction and volumes 1 to 6.
    static constexpr int MINIMUM_CATEGORY_COUNT = 7;

    // buffer, when given, is the text the document was parsed from; it lets errors name lines.
    static Result loadVideoGroups(const pugi::xml_document &document, const char *buffer = nullptr);
    static Result loadFromData(const QByteArray &xml);
    static Result loadFromFile(const QString &path);
};
