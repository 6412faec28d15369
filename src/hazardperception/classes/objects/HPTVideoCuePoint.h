#pragma once

#include <QString>

#include <optional>

namespace pugi {
class xml_node;
}
class MetadataXmlContext;

// A cue point that is not scored: a yellow circle (2), a blue square (3) or a text pop-up (5).
struct HPTVideoCuePoint
{
    double startTime = 0;
    double endTime = 0;
    int typeId = 0;
    QString text;

    static constexpr int TYPE_SCORING_HAZARD = 1;
    static constexpr int TYPE_YELLOW_CIRCLE = 2;
    static constexpr int TYPE_BLUE_SQUARE = 3;
    static constexpr int TYPE_TEXT_POP_UP = 5;

    // The learn-mode text shown when the file gives none; empty for types without one.
    static QString defaultTextForType(int typeId);

    // Reads a cue point; none when its times are not two finite numbers.
    static std::optional<HPTVideoCuePoint> getFromXML(pugi::xml_node cuePointXML,
                                                      MetadataXmlContext &context);
};
