#pragma once

#include <QString>

#include <optional>

namespace pugi {
class xml_node;
}
class MetadataXmlContext;

// A scored developing hazard: five consecutive scoring windows from start5 to endTime.
struct HPTScoringHazard
{
    double start5 = 0;
    double start4 = 0;
    double start3 = 0;
    double start2 = 0;
    double start1 = 0;
    double endTime = 0;
    QString text;

    static const QString DEFAULT_TEXT;

    // What a tap at this time earns for this hazard, 0 to 5; a time that is not a number earns 0.
    int getScoreForTime(double time) const;

    // Reads a type "1" cue point; none when its times are not six finite numbers, each later than the last.
    static std::optional<HPTScoringHazard> getFromXML(pugi::xml_node hazXML, MetadataXmlContext &context);
};
