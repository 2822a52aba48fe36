// Reconcile finds leaves by remembered position, and its load trace counts only what it names.
#include "core/Document.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/assets/EquipmentAssetReconcile.h"
#include "scene/data/Asset.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"

#include <QRegularExpression>
#include <QtTest>

#include "SpeakerTestSchema.h"

using namespace Tavrin;
namespace EA = Tavrin::EquipmentAsset;
using Tavrin::TestSupport::leaf;
using Tavrin::TestSupport::speakerSchema;

namespace {

constexpr quint64 kSpeakerLeaves = 5;

template <typename T> T *placeSpeaker(Document &doc, ObjectType *type, const QString &model)
{
    auto *object = doc.addObject<T>(nullptr, type);
    object->objectType().setLink(type);
    object->applySchema(speakerSchema());
    EA::setBagValue(object, QStringLiteral("model"), model);
    EA::setBagValue(object, QStringLiteral("weight"), 12.5);
    return object;
}

QStringList g_traceLines;

// Runs the post-load pass with tracing on and returns its one trace line.
QString tracedAfterLoad(Document &doc)
{
    g_traceLines.clear();
    qputenv("TAVRIN_TRACE_STORELOAD", "1");
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.startsWith(QLatin1String("reconcile-assets detail: total "))) {
                g_traceLines.append(text);
            }
        });
    doc.setSilent(true);
    EA::reconcileAfterLoad(&doc);
    doc.setSilent(false);
    qInstallMessageHandler(previous);
    qunsetenv("TAVRIN_TRACE_STORELOAD");
    return g_traceLines.size() == 1 ? g_traceLines.first() : QString();
}

int traceNumber(const QString &line, const QString &pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class tst_EquipmentReconcile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerSceneDataTypes();
        registerSceneObjectTypes();
    }

    void leavesOfOneClassAreScannedOnce()
    {
        Document doc;
        auto *type = doc.addObject<ObjectType>();
        type->name().setValue(QStringLiteral("Speaker"));
        QList<AssetInstance *> hosts;
        for (int i = 0; i < 20; ++i) {
            hosts.append(placeSpeaker<EquipmentObject>(doc, type, QStringLiteral("K2")));
        }
        const quint64 before = EA::reconcileWork().leafNameScans;
        QVERIFY(EA::reconcile(&doc, hosts));
        const quint64 scans = EA::reconcileWork().leafNameScans - before;
        // One scan per leaf for the first copy and one for the new asset; the other copies
        // find every leaf at its remembered position.
        QVERIFY2(scans <= 2 * kSpeakerLeaves, qPrintable(QString::number(scans)));
        QVERIFY(EA::assetOf(hosts.first()));
        QCOMPARE(EA::assetOf(hosts.last()), EA::assetOf(hosts.first()));
    }

    void traceCountsOnlyWhatItNames()
    {
        Document doc;
        auto *type = doc.addObject<ObjectType>();
        type->name().setValue(QStringLiteral("Speaker"));
        auto *gdtf = doc.addObject<Asset>();
        gdtf->gdtfArchiveId().setValue(QStringLiteral("archive"));
        auto *gone = doc.addObject<Asset>();
        auto *symbol = placeSpeaker<FixtureSymbol>(doc, type, QStringLiteral("Spot"));
        symbol->symbolAsset().setLink(gdtf);
        symbol->definitionAsset().setLink(gone);
        doc.removeObjects({gone->id()});
        QVERIFY(!symbol->definitionAsset().targetId().isNull()); // dangling
        placeSpeaker<EquipmentObject>(doc, type, QStringLiteral("K2"));

        const QString line = tracedAfterLoad(doc);
        QVERIFY(!line.isEmpty());
        const int schemaObjects = traceNumber(line, QStringLiteral(" schema-objects (\\d+) "));
        QCOMPARE(schemaObjects, 2);
        // The wrap step is timed for objects with a schema only.
        QCOMPARE(traceNumber(line, QStringLiteral(" \\| truss-wrap [0-9.]+ ms \\((\\d+)\\)")),
                 schemaObjects);
        // A fixture symbol losing its dangling link is a fixture host, not an unbound one.
        QCOMPARE(traceNumber(line, QStringLiteral(" unbound (\\d+) ")), 0);
        QCOMPARE(traceNumber(line, QStringLiteral(" fixture-hosts (\\d+) ")), 1);
        QCOMPARE(traceNumber(line, QStringLiteral(" fixture-bound (\\d+) ")), 1);
        QCOMPARE(EA::assetOf(symbol), gdtf);
    }
};

QTEST_GUILESS_MAIN(tst_EquipmentReconcile)
#include "tst_EquipmentReconcile.moc"
