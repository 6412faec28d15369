#pragma once

#include "HPTVideoLink.h"

#include <QMap>

// One category of the metadata file: its videos in file order and its clips in first-seen order.
struct HPTVideoGroup
{
    int id = 0;
    QString displayName;
    int sortOrder = 0;
    QList<HPTVideoPtr> videos;
    QList<HPTVideoLinkPtr> videoLinks;

    using LinkMap = QMap<QString, HPTVideoLinkPtr>;

    static void sortVideoLinks(QList<HPTVideoLinkPtr> &vls);
    static QList<HPTVideoLinkPtr> extractValues(const LinkMap &map);
    // Reads a category element; none (with the failure in the context) when one of its videos is bad.
    static std::shared_ptr<HPTVideoGroup> getFromXML(pugi::xml_node videoGroupXML, int sortOrder,
                                                     MetadataXmlContext &context);
};

using HPTVideoGroupPtr = std::shared_ptr<HPTVideoGroup>;

Q_DECLARE_METATYPE(HPTVideoGroup::LinkMap)
