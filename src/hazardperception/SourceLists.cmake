# Source lists shared by the app's library (CMakeLists.txt here) and the fuzz project (fuzz/), which
# compiles only the parsers, so that a file added or moved here reaches both. Paths are relative to
# this folder.

# The catalogue: the metadata loader, its records, the tracer they report to, the carried files' names.
set(HP_CATALOGUE_SOURCES
    classes/DateUtils.h classes/DateUtils.cpp
    classes/Utils.h classes/Utils.cpp
    classes/FunctionCallMetaData.h
    classes/StackNode.h
    classes/Stack.h classes/Stack.cpp
    classes/GlobalTracer.h classes/GlobalTracer.cpp
    classes/MetadataXmlContext.h classes/MetadataXmlContext.cpp
    classes/LoadVideoGroupsXML.h classes/LoadVideoGroupsXML.cpp
    classes/CarriedVideoFiles.h classes/CarriedVideoFiles.cpp
    classes/objects/HPTScoringHazard.h classes/objects/HPTScoringHazard.cpp
    classes/objects/HPTVideoCuePoint.h classes/objects/HPTVideoCuePoint.cpp
    classes/objects/HPTVideo.h classes/objects/HPTVideo.cpp
    classes/objects/HPTVideoLink.h classes/objects/HPTVideoLink.cpp
    classes/objects/HPTVideoGroup.h classes/objects/HPTVideoGroup.cpp
    platform/Clock.h platform/Clock.cpp
)

# The web service's protocol: its paths, request builders and answer readers.
set(HP_WEB_PROTOCOL_SOURCES
    webservice/ServicePaths.h
    classes/objects/AccountRecord.h
    webservice/WebServiceProtocol.h webservice/WebServiceProtocol.cpp
)

# The progress bar, which marks a stored tap list, and the scrub events it sends.
set(HP_PROGRESS_BAR_SOURCES
    classes/events/HazardPerceptionProgressBarScrubEvent.h classes/events/HazardPerceptionProgressBarScrubEvent.cpp
    components/CuePointRect.h
    components/ClickMarker.h
    components/HazardPerceptionProgressBar.h components/HazardPerceptionProgressBar.cpp
)
