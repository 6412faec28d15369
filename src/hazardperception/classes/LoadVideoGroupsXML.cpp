/*
 * Builds the catalogue from XML in layers: the file loader reads the bytes, the data loader parses
 * them, and the document loader makes the groups and then links each learn clip to its test clip.
 * Errors travel back up as text in the result, the file loader adding the path in front.
 */
#include "LoadVideoGroupsXML.h"

#include "MetadataXmlContext.h"

#include <QFile>

#include <pugixml.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;

LoadVideoGroupsXML::Result LoadVideoGroupsXML::loadVideoGroups(const pugi::xml_document &document,
                                                               const char *buffer)
{
    MetadataXmlContext context(buffer);
    const pugi::xml_node root = document.document_element();
    // A document without a root element has an empty name here and so fails in the same way.
    if (std::string_view(root.name()) != "categories") {
        context.fail(root, u"the root element must be <categories>"_s);
        return {{}, context.error()};
    }

    Result result;
    int sortOrder = 1;
    for (pugi::xml_node category = root.child("category"); category;
         category = category.next_sibling("category")) {
        HPTVideoGroupPtr group = HPTVideoGroup::getFromXML(category, sortOrder++, context);
        // Whatever makes the group null must have recorded an error in the context, since an empty
        // error would read as a successful load with no groups. Groups already built are dropped.
        if (!group)
            return {{}, context.error()};
        result.groups.append(std::move(group));
    }
    if (result.groups.size() < MINIMUM_CATEGORY_COUNT) {
        context.fail(root, u"the file lists %1 categories; at least %2 are needed"_s.arg(result.groups.size())
                               .arg(MINIMUM_CATEGORY_COUNT));
        return {{}, context.error()};
    }

    // Runs once all the groups exist; a link lacking either clip keeps its values untouched.
    for (const HPTVideoGroupPtr &group : std::as_const(result.groups)) {
        for (const HPTVideoLinkPtr &link : std::as_const(group->videoLinks)) {
            if (!link->testModeVideo || !link->learnModeVideo)
                continue;
            // Extra learn footage lies before the test footage.
            link->learnModeVideo->learnModeOffset =
                link->learnModeVideo->duration - link->testModeVideo->duration;
            link->learnModeVideo->previousAttemptClicks = link->testModeVideo->previousAttemptClicks;
            link->learnModeVideo->lastScore = link->testModeVideo->lastScore;
        }
    }
    return result;
}

LoadVideoGroupsXML::Result LoadVideoGroupsXML::loadFromData(const QByteArray &xml)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        const MetadataXmlContext context(xml.constData());
        // For a text cut short inside a tag, pugixml names an offset one past its end.
        const ptrdiff_t offset = std::min<ptrdiff_t>(parsed.offset, xml.size());
        return {{},
                u"Line %1: the video metadata is not well-formed XML (%2)"_s.arg(context.lineOfOffset(offset))
                    .arg(QString::fromUtf8(parsed.description()))};
    }
    // The same bytes that were parsed must go along, because node offsets are counted into them to
    // find line numbers.
    return loadVideoGroups(document, xml.constData());
}

LoadVideoGroupsXML::Result LoadVideoGroupsXML::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, u"Cannot read the video metadata %1: %2"_s.arg(path, file.errorString())};
    Result result = loadFromData(file.readAll());
    if (!result.ok())
        result.error = u"%1: %2"_s.arg(path, result.error);
    return result;
}
