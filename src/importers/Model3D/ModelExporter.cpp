#include "importers/Model3D/ModelExporter.h"

#include "core/Document.h"
#include "importers/Model3D/GlbWriter.h"
#include "importers/Model3D/MeshSoupCache.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/RigMemberObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"
#include "storage/DocumentAssetStore.h"
#include "storage/ImageAsset.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QSet>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>

namespace Tavrin {

namespace {

constexpr double kSceneUnitsPerMetre = 10000.0;
constexpr int kMaxGroupDepth = 64;
constexpr int kMaxParentWalk = 256;
constexpr int kMaxTypeAncestors = 64;

const QColor kDefaultGrey(180, 180, 180);
const QColor kBraceGrey(150, 150, 150);

void report(const ModelExportOptions &options, const QString &text, double fraction)
{
    if (options.progress) {
        options.progress(text, fraction);
    }
}

QSet<QString> lookupSet(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names) {
        set.insert(name.trimmed().toLower());
    }
    return set;
}

QString displayName(const SceneObject *object)
{
    const QString label = object->label().value().trimmed();
    return label.isEmpty() ? object->typeName() : label;
}

glm::dvec3 mapPoint(const glm::dmat4 &matrix, const glm::dvec3 &p)
{
    return glm::dvec3(matrix * glm::dvec4(p, 1.0));
}

QColor argb(qint32 value)
{
    return QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(value)));
}

// The colour a 2D object lends to the solids built from it: its solid fill, else its stroke.
QColor carrierFill(const SceneObject2D *object)
{
    if (!object) {
        return {};
    }
    const Appearance2D &look = object->appearance();
    auto *type = qobject_cast<ObjectType *>(object->objectType().target());
    if (look.isClosed().value() && look.fillType().value() == Appearance2D::FillSolid &&
        look.fillOpacity().value() > 0.0) {
        QColor fill = argb(look.useClassFillColor().value() && type ? type->fillColour().value()
                                                                    : look.fillColor().value());
        if (fill.alpha() > 0) {
            const double opacity = look.fillOpacity().value();
            if (opacity >= 0.0 && opacity < 1.0) {
                fill.setAlphaF(float(fill.alphaF() * opacity));
            }
            if (fill.alphaF() > 0.0f) {
                return fill;
            }
        }
    }
    const bool classStroke = look.useClassStrokeColor().value() && type;
    const double width =
        classStroke ? type->appearance().strokeWidth().value() : look.strokeWidth().value();
    if (!(width > 0.0)) {
        return {};
    }
    const QColor stroke =
        argb(classStroke ? type->strokeColour().value() : look.strokeColor().value());
    return stroke.alpha() > 0 ? stroke : QColor();
}

// Soup points are metres with Y up; the document's elevation is its third axis.
void appendBlobMesh(const QString &assetId, const QString &format, const QString &meshKey,
                    const glm::dmat4 &world, const glm::dvec3 &pivot, DocumentAssetStore *store,
                    std::vector<glm::dvec3> &out)
{
    if (!store || assetId.isEmpty()) {
        return;
    }
    const auto provider = [store, assetId]() -> QByteArray {
        const std::shared_ptr<ImageAsset> asset = store->asset<ImageAsset>(assetId);
        return asset ? asset->data : QByteArray();
    };
    const MeshSoupCache::Soup soup = MeshSoupCache::instance()->soupFor(
        assetId, format.isEmpty() ? QStringLiteral("glb") : format, meshKey, provider);
    if (!soup || soup->empty()) {
        return;
    }
    out.reserve(out.size() + soup->size());
    for (const glm::dvec3 &p : *soup) {
        const glm::dvec3 local(p.x * kSceneUnitsPerMetre - pivot.x,
                               p.z * kSceneUnitsPerMetre - pivot.y,
                               p.y * kSceneUnitsPerMetre - pivot.z);
        out.push_back(mapPoint(world, local));
    }
}

bool isVisibleTopLevel(const SceneObject *object)
{
    const SceneObject *walk = object;
    for (int level = 0; walk && level < kMaxParentWalk; ++level) {
        if (!walk->visible().value()) {
            return false;
        }
        walk = qobject_cast<const SceneObject *>(walk->parentGroup().target());
    }
    if (auto *layer = qobject_cast<DesignLayer *>(object->designLayer().target())) {
        if (!(layer->visibility().value() > 0.0)) {
            return false;
        }
    }
    if (auto *department = qobject_cast<Department *>(object->department().target())) {
        if (!(department->visibility().value() > 0.0)) {
            return false;
        }
    }
    if (auto *type = qobject_cast<ObjectType *>(object->objectType().target())) {
        double smallest = 1.0;
        const ObjectType *walkType = type;
        for (int level = 0; walkType && level <= kMaxTypeAncestors; ++level) {
            smallest = std::min(smallest, walkType->visibility().value());
            walkType = qobject_cast<const ObjectType *>(walkType->parentLink().target());
        }
        if (!(smallest > 0.0)) {
            return false;
        }
    }
    return true;
}

// Gathers the mesh parts of one build: filters, counters and the parts for the GLB writer.
class Collector
{
public:
    Collector(DocumentAssetStore *store, const ModelExportOptions &options)
        : m_store(store), m_options(options)
    {
        for (const UniqueId &id : options.selection) {
            m_selected.insert(id.toString());
        }
        m_layers = lookupSet(options.layers);
        m_departments = lookupSet(options.departments);
        m_classes = lookupSet(options.classes);
        m_objectTypes = lookupSet(options.objectTypes);
    }

    void takeTopLevel(SceneObject *object)
    {
        if (!passes(object)) {
            ++skippedCount;
            return;
        }
        auto *layer = qobject_cast<DesignLayer *>(object->designLayer().target());
        const qsizetype before = parts.size();
        emit3D(object, QColor(), layer ? layer->name().value() : QString(), 0);
        if (parts.size() > before) {
            ++objectCount;
        } else {
            ++skippedCount;
        }
    }

    QList<GlbWriter::MeshPart> parts;
    int objectCount = 0;
    int skippedCount = 0;

private:
    bool passes(const SceneObject *object) const
    {
        if (m_options.selectionOnly && !m_selected.contains(object->id().toString())) {
            return false;
        }
        if (m_options.visibleOnly && !isVisibleTopLevel(object)) {
            return false;
        }
        if (!m_layers.isEmpty()) {
            auto *layer = qobject_cast<DesignLayer *>(object->designLayer().target());
            if (!layer || !m_layers.contains(layer->name().value().trimmed().toLower())) {
                return false;
            }
        }
        if (!m_departments.isEmpty()) {
            auto *department = qobject_cast<Department *>(object->department().target());
            if (!department ||
                !m_departments.contains(department->name().value().trimmed().toLower())) {
                return false;
            }
        }
        if (!m_classes.isEmpty()) {
            auto *type = qobject_cast<ObjectType *>(object->objectType().target());
            if (!type || (!m_classes.contains(type->name().value().trimmed().toLower()) &&
                          !m_classes.contains(type->displayPath().trimmed().toLower()))) {
                return false;
            }
        }
        if (!m_objectTypes.isEmpty() && !m_objectTypes.contains(object->typeName().toLower())) {
            return false;
        }
        return true;
    }

    void emit3D(SceneObject *object, QColor colour, const QString &layerName, int depth)
    {
        if (!object || depth > kMaxGroupDepth) {
            return;
        }
        if (auto *flat = qobject_cast<SceneObject2D *>(object)) {
            const QColor carried = carrierFill(flat);
            if (carried.isValid()) {
                colour = carried;
            }
        }
        if (auto *computed = qobject_cast<ComputedGeometryObject *>(object)) {
            const QColor carried =
                carrierFill(qobject_cast<SceneObject2D *>(computed->object2D().target()));
            if (carried.isValid()) {
                colour = carried;
            }
        }
        if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
            emitMesh(mesh, colour, layerName);
            return;
        }
        if (auto *instance = qobject_cast<AssetInstance *>(object)) {
            const QString modelId = instance->model3DAssetId().value();
            if (!modelId.isEmpty()) {
                std::vector<glm::dvec3> triangles;
                appendBlobMesh(modelId, QStringLiteral("glb"), QString(), object->worldMatrix(),
                               glm::dvec3(0.0), m_store, triangles);
                addPart(std::move(triangles), colour, displayName(object), layerName);
            }
        }
        if (auto *member = qobject_cast<RigMemberObject *>(object)) {
            const EquipmentObject *plan = member->planEquipment();
            if (!plan || RigMemberObject::familyOf(plan) != RigMemberObject::Pipe) {
                emitBraces(member, colour, layerName);
            }
        }
        if (auto *group = qobject_cast<SceneGroup *>(object)) {
            // A damaged file may list a group inside itself, or one group twice: each group
            // is walked once per build, so such a file cannot multiply the walk.
            if (m_walkedGroups.contains(group)) {
                return;
            }
            m_walkedGroups.insert(group);
            for (DocumentObject *child : group->children().targets()) {
                emit3D(qobject_cast<SceneObject *>(child), colour, layerName, depth + 1);
            }
        }
    }

    void emitMesh(SceneObject3D *mesh, const QColor &colour, const QString &layerName)
    {
        std::vector<glm::dvec3> triangles;
        const glm::dvec3 pivot = mesh->pivotOffset().value();
        if (!mesh->meshAssetId().value().isEmpty()) {
            appendBlobMesh(mesh->meshAssetId().value(), mesh->meshFormat().value(),
                           mesh->meshPartKey().value(), mesh->worldMatrix(), pivot, m_store,
                           triangles);
        } else {
            const std::vector<glm::dvec3> &points = mesh->meshVertices().value();
            if (points.size() > 2) {
                const glm::dmat4 matrix =
                    mesh->worldMatrix() * glm::translate(glm::dmat4(1.0), -pivot);
                const std::size_t whole = points.size() - points.size() % 3;
                triangles.reserve(whole);
                for (std::size_t i = 0; i < whole; ++i) {
                    triangles.push_back(mapPoint(matrix, points[i]));
                }
            }
        }
        const qint32 material = mesh->materialColor().value();
        QColor partColour = kDefaultGrey;
        if (((quint32(material) >> 24) & 0xFFu) != 0) {
            partColour = argb(material);
        } else if (colour.isValid()) {
            partColour = colour;
        }
        addPart(std::move(triangles), partColour, displayName(mesh), layerName);
    }

    void emitBraces(RigMemberObject *member, const QColor &colour, const QString &layerName)
    {
        const std::shared_ptr<const std::vector<glm::dvec3>> soup = member->braceSoupLocal();
        if (!soup || soup->size() <= 2) {
            return;
        }
        const glm::dmat4 world = member->worldMatrix();
        std::vector<glm::dvec3> triangles;
        triangles.reserve(soup->size());
        for (const glm::dvec3 &p : *soup) {
            triangles.push_back(mapPoint(world, p));
        }
        addPart(std::move(triangles), colour.isValid() ? colour : kBraceGrey,
                displayName(member) + QStringLiteral(" braces"), layerName);
    }

    void addPart(std::vector<glm::dvec3> triangles, const QColor &colour, const QString &name,
                 const QString &layerName)
    {
        if (triangles.size() < 3) {
            return;
        }
        GlbWriter::MeshPart part;
        part.triangles = std::move(triangles);
        part.color = colour.isValid() ? colour : kDefaultGrey;
        part.name = name;
        part.group = layerName;
        parts.append(std::move(part));
    }

    DocumentAssetStore *m_store;
    const ModelExportOptions &m_options;
    QSet<QString> m_selected;
    QSet<QString> m_layers;
    QSet<QString> m_departments;
    QSet<QString> m_classes;
    QSet<QString> m_objectTypes;
    QSet<const SceneGroup *> m_walkedGroups;
};

ModelExportResult failed(const QString &error)
{
    ModelExportResult result;
    result.error = error;
    return result;
}

} // namespace

ModelExportResult ModelExporter::build(Document *document, GeneralSceneDescription *canvas,
                                       DocumentAssetStore *store, const ModelExportOptions &options)
{
    if (!document) {
        return failed(QStringLiteral("no document"));
    }
    const Document::PersistScope persist(document);
    if (!canvas) {
        return failed(QStringLiteral("no document"));
    }
    report(options, QCoreApplication::translate("Tavrin::Export", "Collecting 3D geometry…"), 0.1);

    Collector collector(store, options);
    for (DocumentObject *member : canvas->objects().targets()) {
        auto *object = qobject_cast<SceneObject *>(member);
        if (!object || object->parentGroup().target() || object->parentAsset().target()) {
            continue;
        }
        collector.takeTopLevel(object);
    }

    report(options, QCoreApplication::translate("Tavrin::Export", "Writing glTF…"), 0.8);
    const GlbWriter::ModelResult written = GlbWriter::buildModel(
        collector.parts, options.groupByLayer, QStringLiteral("Tavrin Vandrel"));

    ModelExportResult result;
    result.objectCount = collector.objectCount;
    result.skippedCount = collector.skippedCount;
    result.meshCount = written.meshCount;
    result.triangleCount = written.triangleCount;
    result.materialCount = written.materialCount;
    result.glb = written.glb;
    result.ok = !result.glb.isEmpty();
    if (!result.ok) {
        result.error = QStringLiteral("no exportable 3D geometry (every object was 2D-only, "
                                      "hidden, or filtered out)");
    }
    report(options,
           QCoreApplication::translate("Tavrin::Export", "Done", "export progress: finished"), 1.0);
    return result;
}

ModelExportResult ModelExporter::exportToFile(Document *document, GeneralSceneDescription *canvas,
                                              DocumentAssetStore *store, const QString &path,
                                              const ModelExportOptions &options)
{
    ModelExportResult result = build(document, canvas, store, options);
    if (!result.ok) {
        return result;
    }
    // The old file stays until the new one is complete: a failed write loses nothing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.ok = false;
        result.error =
            QStringLiteral("cannot open %1 for writing: %2").arg(path, file.errorString());
        return result;
    }
    if (file.write(result.glb) != result.glb.size() || !file.commit()) {
        file.cancelWriting();
        result.ok = false;
        result.error = QStringLiteral("short write to %1").arg(path);
    }
    return result;
}

} // namespace Tavrin
