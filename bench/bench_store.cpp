// Saves and loads synthetic documents of 10,000 and 100,000 objects and prints objects per
// second for each phase of the document file. Prints figures only; asserts nothing.
#include "core/Attribute.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "storage/DocumentStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace Tavrin;

namespace {

void set(DocumentObject *object, const char *name, const QVariant &value)
{
    if (Attribute *attribute = object->attributeByName(QString::fromLatin1(name))) {
        attribute->fromVariant(value);
    }
}

// A plan-heavy mix like a rigging drawing: lines and rectangles, some text, a few meshes.
std::unique_ptr<Document> makeDocument(int count)
{
    auto doc = std::make_unique<Document>();
    static const char *const types[] = {"LineObject", "RectangleObject", "LineObject",
                                        "TextObject", "CircleObject",    "SceneObject3D"};
    for (int i = 0; i < count; ++i) {
        const QString type = QString::fromLatin1(types[i % 6]);
        std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(type));
        if (!object) {
            object.reset(DocumentObjectFactory::create(QStringLiteral("SceneGroup")));
        }
        set(object.get(), "Label", QStringLiteral("Object %1").arg(i));
        set(object.get(), "Location", QVariantList{i * 10.0, i * 0.5, 0.0});
        set(object.get(), "StrokeWidth", 1.0 + (i % 7) * 0.25);
        set(object.get(), "RichText", QStringLiteral("<p>Label %1</p>").arg(i));
        if (type == QLatin1String("SceneObject3D")) {
            QVariantList points;
            for (int p = 0; p < 36; ++p) {
                points.append(QVariant(QVariantList{p * 1.0, p * 2.0, p * 3.0}));
            }
            set(object.get(), "MeshVertices", points);
        }
        doc->addObject(std::move(object));
    }
    doc->setModified(false);
    return doc;
}

double perSecond(qint64 objects, qint64 ns)
{
    return ns > 0 ? double(objects) * 1e9 / double(ns) : 0.0;
}

void row(const char *phase, qint64 objects, qint64 ns)
{
    std::printf("  %-22s %10.1f ms  %12.0f objects/s\n", phase, double(ns) / 1e6,
                perSecond(objects, ns));
}

void run(int count, const QString &dir)
{
    const QString path = dir + QStringLiteral("/bench-%1.tavrin").arg(count);
    QFile::remove(path);
    auto doc = makeDocument(count);
    const qint64 n = qint64(doc->objects().size());
    std::printf("%d objects\n", count);

    DocumentStore out;
    if (!out.open(path)) {
        std::printf("  open failed: %s\n", qPrintable(out.lastError()));
        return;
    }
    QElapsedTimer total;
    total.start();
    if (!out.save(doc.get())) {
        std::printf("  save failed: %s\n", qPrintable(out.lastError()));
        return;
    }
    const qint64 saveNs = total.nsecsElapsed();
    const DocumentStore::SaveTimings &s = out.saveTimings();
    std::printf(" save\n");
    row("serialize", n, s.serializeNs);
    row("write", n, s.insertNs);
    row("stack", n, s.historyAndMetadataNs);
    row("commit", n, s.commitNs);
    row("total", n, saveNs);
    out.close();
    std::printf("  file size %.1f MB\n", double(QFile(path).size()) / 1e6);

    DocumentStore in;
    Document loaded;
    in.open(path);
    total.restart();
    if (!in.load(&loaded, false, true)) {
        std::printf("  load failed: %s\n", qPrintable(in.lastError()));
        return;
    }
    const qint64 loadNs = total.nsecsElapsed();
    const DocumentStore::LoadTimings &l = in.loadTimings();
    std::printf(" load\n");
    row("sql read", n, l.sqlReadNs);
    row("parse (parallel)", n, l.parseNs);
    row("build", n, l.buildNs);
    row("link", n, l.linkNs);
    row("sort keys", n, l.sortKeyNs);
    row("regen meshes", n, l.regenMeshesNs);
    row("total", n, loadNs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    registerSceneDataTypes();
    registerSceneObjectTypes();
    registerPrimitiveTypes();
    QTemporaryDir dir;
    for (int count : {10000, 100000}) {
        run(count, dir.path());
    }
    return 0;
}
