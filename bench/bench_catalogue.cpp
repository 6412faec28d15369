// Loading the metadata document into a catalogue, beside a bare pugixml parse-and-walk of the
// same bytes: the load runs every time a start screen shows, so it must stay close to the parse.
#include "VELKHazardPerceptionVideoPlayerMobile2.h"
#include "classes/LoadVideoGroupsXML.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

QByteArray carriedMetadata()
{
    QFile file(QString::fromUtf8(HP_METADATA_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", HP_METADATA_FILE);
    return file.readAll();
}

// The categories with every video id raised by offset, so that copies do not share ids.
QByteArray withVideoIdsRaised(const QByteArray &categories, int offset)
{
    static const QByteArray marker = "<video id=\"";
    QByteArray copy = categories;
    for (qsizetype at = copy.indexOf(marker); at >= 0; at = copy.indexOf(marker, at + 1)) {
        const qsizetype begin = at + marker.size();
        const qsizetype end = copy.indexOf('"', begin);
        copy.replace(begin, end - begin, QByteArray::number(copy.mid(begin, end - begin).toInt() + offset));
    }
    return copy;
}

// The carried file repeated category by category up to about the size of a full volume set.
const QByteArray &fullSizeDocument()
{
    static const QByteArray document = [] {
        const QByteArray carried = carriedMetadata();
        const qsizetype first = carried.indexOf("<category");
        const qsizetype last = carried.lastIndexOf("</categories>");
        const QByteArray head = carried.left(first);
        const QByteArray categories = carried.mid(first, last - first);
        QByteArray body;
        for (int copy = 0; head.size() + body.size() + categories.size() / 2 < 230 * 1024; ++copy)
            body += withVideoIdsRaised(categories, copy * 100000);
        return head + body + "</categories>\n";
    }();
    return document;
}

void walk(pugi::xml_node node, size_t &count)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        count += a.value()[0] != 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        walk(child, count);
}

void BM_PugixmlParseAndWalk(benchmark::State &state)
{
    const QByteArray &xml = fullSizeDocument();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(xml.constData(), size_t(xml.size()));
        size_t count = 0;
        walk(doc, count);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
}

void BM_LoadCatalogue(benchmark::State &state)
{
    const QByteArray &xml = fullSizeDocument();
    VELKHazardPerceptionVideoPlayerMobile2 application; // the tracer is live, as in the app
    for (auto _ : state) {
        LoadVideoGroupsXML::Result result = LoadVideoGroupsXML::loadFromData(xml);
        if (!result.ok())
            state.SkipWithError(qPrintable(result.error));
        benchmark::DoNotOptimize(result.groups.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
    state.counters["bytes"] = double(xml.size());
}

BENCHMARK(BM_PugixmlParseAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
