#include "HPTScoringHazard.h"

#include "classes/GlobalTracer.h"
#include "classes/MetadataXmlContext.h"

const QString HPTScoringHazard::DEFAULT_TEXT = QStringLiteral(
    "Red circle - this shows a developing hazard and you must click as soon as you see it.  "
    "The sooner you click, the higher your score.");

std::optional<HPTScoringHazard> HPTScoringHazard::getFromXML(pugi::xml_node hazXML, MetadataXmlContext &context)
{
    GlobalTracer::enter(QStringLiteral("HPTScoringHazard.getFromXML"),
                        QVariantMap{{QStringLiteral("hazXML"),
                                     GlobalTracer::marker(bool(hazXML), QStringLiteral("hazXML not NULL"))}});
    const std::optional<QList<double>> times = MetadataXmlContext::reals(hazXML.attribute("times").value());
    if (!times || times->size() != 6) {
        context.fail(hazXML, QStringLiteral("a scoring hazard needs six times, got \"%1\"")
                                 .arg(QString::fromUtf8(hazXML.attribute("times").value())));
        return std::nullopt;
    }
    HPTScoringHazard hazard;
    hazard.start5 = times->at(0);
    hazard.start4 = times->at(1);
    hazard.start3 = times->at(2);
    hazard.start2 = times->at(3);
    hazard.start1 = times->at(4);
    hazard.endTime = times->at(5);
    hazard.text = MetadataXmlContext::text(hazXML, "text");
    if (hazard.text.isEmpty())
        hazard.text = DEFAULT_TEXT;
    GlobalTracer::leave();
    return hazard;
}
