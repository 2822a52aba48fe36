// A live report table on a sheet re-evaluates after every relevant edit. This program builds
// documents of 10,000 and 100,000 objects (one in five a hung fixture, the rest plain equipment
// and drawing objects), sets a schedule to the Instrument Report and times, in one process:
// the full scan (the table evaluated over every object, the baseline), and one edit followed by
// the live path (candidate set updated for the edited object, resolved, table evaluated over its
// candidates). A second, narrow report lists the hoists (one object in a hundred), where the
// candidate set spares the walk over everything else. Prints figures and ratios; asserts
// nothing.
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scene/data/Connection.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/reports/SceneReportTypes.h"
#include "scene/reports/ScheduleCandidateSet.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/SchedulePresets.h"
#include "scene/reports/ScheduleQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace Tavrin;

namespace {

AttributeDefinition leaf(const char *key, AttributeType type)
{
    AttributeDefinition definition;
    definition.key = QString::fromLatin1(key);
    definition.type = type;
    return definition;
}

struct Show
{
    Document doc;
    ScheduleObject *schedule = nullptr;
    ScheduleObject *hoists = nullptr;
    std::vector<EquipmentObject *> hoistObjects;
    std::vector<FixtureSymbol *> symbols;
    std::vector<LightingDevice *> fixtures;
};

std::unique_ptr<Show> makeShow(int count)
{
    auto show = std::make_unique<Show>();
    Document &doc = show->doc;
    auto *fixtureType = doc.addObjectType(QStringLiteral("Lighting Device"));
    auto *otherType = doc.addObjectType(QStringLiteral("Scenery"));
    auto *hoistType = doc.addObjectType(QStringLiteral("Hoist"));
    doc.setActiveObjectType(nullptr);
    const std::vector<AttributeDefinition> schema = {
        leaf("unitNumber", AttributeType::Text), leaf("manufacturer", AttributeType::Text),
        leaf("model", AttributeType::Text),      leaf("purpose", AttributeType::Text),
        leaf("channel", AttributeType::Text),    leaf("universe", AttributeType::Int),
        leaf("address", AttributeType::Int),     leaf("mode", AttributeType::Text),
        leaf("colour", AttributeType::Text),     leaf("clampCount", AttributeType::Int)};
    std::vector<DocumentObject *> pipes;
    for (int i = 0; i < 50; ++i) {
        auto *pipe = doc.addObject<EquipmentObject>(nullptr, otherType);
        pipe->label().setValue(QStringLiteral("LX%1").arg(i + 1));
        pipes.push_back(pipe);
    }
    doc.beginBulkAdd();
    for (int i = 50; i < count; ++i) {
        if (i % 5 == 0) {
            auto *device = doc.addObject<LightingDevice>(nullptr, fixtureType);
            auto *symbol =
                static_cast<FixtureSymbol *>(doc.addObject(std::make_unique<FixtureSymbol>()));
            symbol->applySchema(schema);
            const int n = i / 5;
            const QVariant values[] = {QString::number(n % 40 + 1),
                                       QStringLiteral("Maker"),
                                       QStringLiteral("Model %1").arg(n % 7),
                                       QStringLiteral("P%1").arg(n % 13),
                                       QString::number(n),
                                       n / 512 + 1,
                                       n % 512 + 1,
                                       QStringLiteral("Standard"),
                                       QStringLiteral("L%1").arg(n % 200),
                                       1};
            for (size_t k = 0; k < schema.size(); ++k) {
                symbol->attributeByName(schema[k].key)->fromVariant(values[k]);
            }
            device->children().addLink(symbol);
            symbol->parentGroup().setLink(device);
            auto *hang = static_cast<Connection *>(doc.addObject(std::make_unique<Connection>()));
            hang->connectionType().setValue(QStringLiteral("hanging"));
            hang->fromObject().setLink(device);
            hang->toObject().setLink(pipes[size_t(n) % pipes.size()]);
            show->fixtures.push_back(device);
            show->symbols.push_back(symbol);
        } else if (i % 100 == 1) {
            auto *hoist = doc.addObject<EquipmentObject>(nullptr, hoistType);
            hoist->label().setValue(QStringLiteral("H%1").arg(i));
            hoist->applySchema(schema);
            hoist->attributeByName(QStringLiteral("model"))->fromVariant(QStringLiteral("1t"));
            show->hoistObjects.push_back(hoist);
        } else if (i % 2 == 0) {
            doc.addObject<EquipmentObject>(nullptr, otherType);
        } else {
            doc.addObject<LineObject>(nullptr, otherType);
        }
    }
    doc.endBulkAdd();
    show->schedule = doc.addObject<ScheduleObject>();
    SchedulePresets::applyInstrumentSchedule(show->schedule);
    show->hoists = doc.addObject<ScheduleObject>();
    show->hoists->objectTypePath().setValue(QStringLiteral("Hoist"));
    show->hoists->rowMode().setValue(1);
    ScheduleTableColumn name;
    name.key = QStringLiteral("@name");
    name.sort = 1;
    ScheduleTableColumn model;
    model.key = QStringLiteral("model");
    show->hoists->setTableColumnList({name, model});
    return show;
}

double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Times both paths for one schedule; edited(round) names the object whose value changes and
// the attribute-carrying object written.
void measure(const char *name, Document &doc, ScheduleObject *schedule, int rounds,
             const std::function<std::pair<DocumentObject *, DocumentObject *>(int)> &edited)
{
    QElapsedTimer timer;

    // Warm the dependency graph and every lazily built cache once.
    const ScheduleTableResult warm = ScheduleQuery::evaluateTable(schedule, &doc);

    ScheduleCandidateSet candidates;
    timer.restart();
    candidates.seed(schedule, &doc);
    const double seedMs = timer.nsecsElapsed() / 1e6;

    std::vector<double> full;
    std::vector<double> live;
    qsizetype fullRows = 0;
    qsizetype liveRows = 0;
    for (int round = 0; round < rounds; ++round) {
        timer.restart();
        const ScheduleTableResult scanned = ScheduleQuery::evaluateTable(schedule, &doc);
        full.push_back(timer.nsecsElapsed() / 1e6);
        fullRows = scanned.rows.size();

        // One edit: a fixture's unit number changes, as the attributes panel would write it.
        const auto [object, holder] = edited(round);
        holder->attributeByName(QStringLiteral("unitNumber"))
            ->fromVariant(QString::number(1000 + round));
        timer.restart();
        if (ScheduleQuery::couldAffect(schedule, object)) {
            candidates.onChanged(schedule, object);
        }
        const QList<DocumentObject *> objects = candidates.resolve(&doc);
        const ScheduleTableResult updated = ScheduleQuery::evaluateTable(schedule, &doc, &objects);
        live.push_back(timer.nsecsElapsed() / 1e6);
        liveRows = updated.rows.size();
    }
    const double fullMs = medianMs(full);
    const double liveMs = medianMs(live);
    std::printf("    %-18s %6lld candidates, %6lld rows (seed %.2f ms): full scan %8.2f ms   "
                "edit + live table %8.2f ms   full / live %6.2fx\n",
                name, static_cast<long long>(candidates.order().size()),
                static_cast<long long>(fullRows), seedMs, fullMs, liveMs, fullMs / liveMs);
    if (liveRows != fullRows || warm.rows.size() != fullRows) {
        std::printf("    (row counts differ: live %lld, full %lld)\n",
                    static_cast<long long>(liveRows), static_cast<long long>(fullRows));
    }
}

void run(int count)
{
    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<Show> show = makeShow(count);
    std::printf("%7d objects (%zu fixtures, %zu hoists; built in %.0f ms)\n", count,
                show->fixtures.size(), show->hoistObjects.size(), timer.nsecsElapsed() / 1e6);
    const int rounds = count >= 100000 ? 5 : 9;
    measure("instrument report", show->doc, show->schedule, rounds, [&](int round) {
        const size_t k = size_t(round * 7919) % show->fixtures.size();
        return std::pair<DocumentObject *, DocumentObject *>(show->fixtures[k], show->symbols[k]);
    });
    measure("hoist list", show->doc, show->hoists, rounds * 5, [&](int round) {
        EquipmentObject *hoist = show->hoistObjects[size_t(round * 31) % show->hoistObjects.size()];
        return std::pair<DocumentObject *, DocumentObject *>(hoist, hoist);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    registerSceneDataTypes();
    registerSceneObjectTypes();
    registerPrimitiveTypes();
    registerSceneReportTypes();
    for (int count : {10000, 100000}) {
        run(count);
    }
    return 0;
}
