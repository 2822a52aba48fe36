// A document with sheets, project fields, viewports (crop outline, 3D camera, scope snapshot)
// and report tables (live and frozen, with their children) must come back from its file exactly
// as it was saved and pass the store round trip.
#include "app/HeadlessExport.h"
#include "app/PersistentTypeRegistry.h"
#include "app/ProcessStartup.h"
#include "core/Attribute.h"
#include "core/Document.h"
#include "core/VariantCompare.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProjectInfo.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "scene/objects/2d/Viewport.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "storage/DocumentStore.h"
#include "tools/ops/SheetOps.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;

namespace {

QHash<QString, QVariantMap> snapshot(const Document &doc)
{
    QHash<QString, QVariantMap> all;
    for (const auto &owned : doc.objects()) {
        QVariantMap values = owned->attributesToPersistentMap();
        values.insert(QStringLiteral("@type"), owned->typeName());
        all.insert(owned->id().toString(), values);
    }
    return all;
}

template <class T> QList<T *> all(const Document &doc)
{
    QList<T *> found;
    for (const auto &owned : doc.objects()) {
        if (auto *object = qobject_cast<T *>(owned.get())) {
            found.append(object);
        }
    }
    return found;
}

void buildPaperwork(Document &doc)
{
    doc.openTransaction(QStringLiteral("Paperwork"));
    ProjectInfo *info = ProjectInfo::findOrCreate(&doc);
    info->projectName().setValue(QStringLiteral("Arena Tour"));
    info->setCustomFields({{QStringLiteral("PO Number"), QStringLiteral("42")}});
    info->displayUnit().setValue(2);
    PaperProperties *plot = Ops::addSheet(&doc, QStringLiteral("Lighting Plot"));
    PaperProperties *tables = Ops::addSheet(&doc, QString(), plot);
    tables->orientation().setValue(PaperProperties::Portrait);
    doc.setActiveContainer(Ops::sheetContainer(&doc, plot, false));

    auto *plan = doc.addObject<Viewport>();
    plan->applyNewViewportDefaults();
    Viewport::CropPath crop;
    crop.kind = Viewport::CropPath::Polyline;
    crop.points = {{-500, -400}, {600, -400}, {600, 300}, {-500, 300}};
    crop.bulges = {0.25};
    QVERIFY(plan->setCropPath(crop));
    plan->applyScaleRow(100);

    auto *model = doc.addObject<Viewport>();
    model->sourceKind().setValue(QStringLiteral("3d"));
    model->applySourceKindSwitch(QStringLiteral("2d"));
    model->location().setValue(glm::dvec3(2500, 1500, 0));
    Viewport::ScopeSnapshot scope;
    Viewport::ScopeRecord shown;
    shown.objectId = info->id();
    shown.footprint = {{0, 0}, {10, 0}, {10, 10}};
    shown.metadata = QStringLiteral(R"({"contributors":{"renderables":[]}})");
    scope.records = {shown};
    model->setScopeSnapshot(scope);

    doc.setActiveContainer(Ops::sheetContainer(&doc, tables, false));
    auto *live = doc.addObject<ScheduleTableObject>();
    live->scheduleLink().setLink(info); // the link only has to be set for a live table
    live->maxHeight().setValue(250);
    ScheduleTableObject::LiveResult result;
    result.columns = {{QStringLiteral("type"), QStringLiteral("Type")},
                      {QStringLiteral("qty"), QStringLiteral("Qty"), 0x82, true, 30}};
    for (int i = 0; i < 8; ++i) {
        result.rows.append({ScheduleTableObject::RowKind::Detail,
                            {QStringLiteral("Spot"), QString::number(i)},
                            QString()});
    }
    live->setLiveResult(result);
    live->buildChildren(&doc);

    auto *frozen = doc.addObject<ScheduleTableObject>();
    frozen->location().setValue(glm::dvec3(100, 2000, 0));
    frozen->scheduleTableGrid().setValue(QStringLiteral(
        R"({"headers":["Type","Count"],"rows":[["Spot","4"],["Wash & Beam","2"]],"widths":[40,0]})"));
    frozen->buildChildren(&doc);
    doc.commitTransaction();
}

} // namespace

class tst_SheetsRoundtrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ProcessStartup::registerDocumentSystems();
        PersistentTypeRegistry::registerAll();
    }

    void paperworkSurvives()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("sheets.tavrin"));
        QHash<QString, QVariantMap> before;
        {
            Document doc;
            buildPaperwork(doc);
            QCOMPARE(all<ScheduleTableObject>(doc).size(), 2);
            before = snapshot(doc);
            DocumentStore store;
            QVERIFY2(store.open(path), qPrintable(store.lastError()));
            QVERIFY2(store.save(&doc), qPrintable(store.lastError()));
        }
        QCOMPARE(runHeadlessStoreRoundtrip(path), 0);

        Document loaded;
        DocumentStore store;
        QVERIFY2(store.open(path) && store.load(&loaded), qPrintable(store.lastError()));
        const QHash<QString, QVariantMap> after = snapshot(loaded);
        QCOMPARE(after.size(), before.size());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QVERIFY2(after.contains(it.key()), qPrintable(it.key()));
            const QVariantMap &now = after.value(it.key());
            for (auto value = it.value().cbegin(); value != it.value().cend(); ++value) {
                QVERIFY2(variantsEqual(value.value(), now.value(value.key())),
                         qPrintable(it.value().value("@type").toString() + "." + value.key()));
            }
        }

        // The reopened paperwork answers as before: sheets in order, the crop, the saved scope
        // (readable, though not current until the next render), and tables that lay out again.
        const QList<PaperProperties *> papers = PaperProperties::all(&loaded);
        QCOMPARE(papers.size(), 2);
        QCOMPARE(papers.at(0)->label().value(), QStringLiteral("Lighting Plot"));
        QCOMPARE(papers.at(1)->label().value(), QStringLiteral("Sheet 2"));
        QCOMPARE(ProjectInfo::findOrCreate(&loaded)->valueForToken("project.po number"),
                 QStringLiteral("42"));
        const QList<Viewport *> viewports = all<Viewport>(loaded);
        QCOMPARE(viewports.size(), 2);
        QCOMPARE(viewports.at(0)->cropPath().bulges, QList<double>{0.25});
        QCOMPARE(viewports.at(1)->scopeSnapshot().records.size(), 1);
        QVERIFY(!viewports.at(1)->scopeContains(ProjectInfo::findOrCreate(&loaded)->id()));
        const QList<ScheduleTableObject *> tables = all<ScheduleTableObject>(loaded);
        QCOMPARE(tables.at(0)->builtFlowCols().value(), 3);
        QCOMPARE(qint64(tables.at(0)->children().targets().size()),
                 ScheduleTableObject::liveRosterSize(3, 3, 2));
        tables.at(1)->regenerateSnapshot();
        QCOMPARE(tables.at(1)->layoutWidth(), 160.0 + 300.0);
    }
};

QTEST_MAIN(tst_SheetsRoundtrip)
#include "tst_SheetsRoundtrip.moc"
