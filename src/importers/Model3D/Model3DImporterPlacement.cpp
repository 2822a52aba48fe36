// Storing, placing, ghosting and editing models: the parts of Model3DImporter that work on
// documents and their asset stores.
#include "importers/Model3D/Model3DImporter.h"

#include "core/Document.h"
#include "importers/Model3D/AssimpConverter.h"
#include "importers/Model3D/BalsamCache.h"
#include "importers/Model3D/MeshAssetTriangles.h"
#include "importers/Model3D/MeshSoupCache.h"
#include "importers/Model3D/ModelBounds.h"
#include "scene/data/Asset.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"
#include "storage/DocumentAssetStore.h"
#include "storage/ImageAsset.h"
#include "tools/ops/OperationTransaction.h"

#include <QFileInfo>

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace Tavrin {

namespace {

constexpr double kSceneUnitsPerMetre = 10000.0;

const QString kDefaultLabel = QStringLiteral("3D Model");

// The ghost's fallback box: bit 0 of a corner selects max X, bit 1 max Y, bit 2 max Z.
constexpr std::array<std::array<int, 4>, 6> k_faces{
    {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};

QString normalisedFormat(const QString &format)
{
    const QString lower = format.toLower();
    return lower.isEmpty() ? QStringLiteral("glb") : lower;
}

QString mimeForFormat(const QString &format)
{
    if (format == QLatin1String("glb")) {
        return QStringLiteral("model/gltf-binary");
    }
    if (format == QLatin1String("gltf")) {
        return QStringLiteral("model/gltf+json");
    }
    if (format == QLatin1String("obj")) {
        return QStringLiteral("model/obj");
    }
    if (format == QLatin1String("stl")) {
        return QStringLiteral("model/stl");
    }
    return QStringLiteral("application/octet-stream");
}

// Model axes to document axes: (x, y, z) -> (x, z, y), in scene units.
glm::dvec3 toDocument(const QVector3D &p)
{
    return glm::dvec3(p.x(), p.z(), p.y()) * kSceneUnitsPerMetre;
}

Model3DImporter::Result failure(const QString &error)
{
    Model3DImporter::Result result;
    result.error = error;
    return result;
}

// The stored model's bounding box, from its bytes.
ModelAabb storedBounds(DocumentAssetStore *store, const QString &assetId, const QString &format,
                       bool *present = nullptr)
{
    const std::shared_ptr<ImageAsset> asset = store->asset<ImageAsset>(assetId);
    if (present) {
        *present = asset != nullptr;
    }
    return asset ? ModelBounds::compute(asset->data, format) : ModelAabb();
}

bool hasExtent(const ModelAabb &box)
{
    return box.valid && box.min != box.max;
}

QStringList convertedParts(const QString &assetId, const QString &format, DocumentAssetStore *store)
{
    BalsamCache *cache = BalsamCache::instance();
    if (cache->requestNow(assetId, format, Model3DImporter::bytesProvider(store, assetId)) !=
        BalsamCache::Converted) {
        return {};
    }
    return cache->partKeys(assetId);
}

SceneObject3D *addMeshObject(Document *document, const QString &assetId, const QString &format,
                             const QString &partKey)
{
    auto *part = document->addObject<SceneObject3D>();
    part->meshAssetId().setValue(assetId);
    part->meshFormat().setValue(format);
    if (!partKey.isEmpty()) {
        part->meshPartKey().setValue(partKey);
    }
    return part;
}

void setLocalBox(SceneObject3D *object, const glm::dvec3 &min, const glm::dvec3 &max)
{
    object->meshLocalMin().setValue(min);
    object->meshLocalMax().setValue(max);
}

void joinGroup(SceneGroup *group, SceneObject3D *part)
{
    part->parentGroup().setLink(group);
    group->children().addLink(part);
}

void leaveOrganisation(SceneObject *object, Asset *asset)
{
    object->designLayer().setLink(nullptr);
    object->objectType().setLink(nullptr);
    object->parentAsset().setLink(asset);
}

} // namespace

std::function<QByteArray()> Model3DImporter::bytesProvider(DocumentAssetStore *store,
                                                           const QString &assetId)
{
    return [store, assetId]() -> QByteArray {
        if (!store) {
            return {};
        }
        const std::shared_ptr<ImageAsset> asset = store->asset<ImageAsset>(assetId);
        return asset ? asset->data : QByteArray();
    };
}

QString Model3DImporter::formatForMime(const QString &mimeType)
{
    if (mimeType == QLatin1String("model/gltf+json")) {
        return QStringLiteral("gltf");
    }
    if (mimeType == QLatin1String("model/gltf-binary")) {
        return QStringLiteral("glb");
    }
    return {};
}

QString Model3DImporter::storedModelFormat(DocumentAssetStore *store, const QString &assetId)
{
    if (!store || assetId.isEmpty()) {
        return {};
    }
    return formatForMime(store->metadata(assetId).mimeType);
}

QString Model3DImporter::ingestModel(DocumentAssetStore *store, const QByteArray &bytes,
                                     const QString &format, const QString &label)
{
    if (!store || bytes.isEmpty()) {
        return {};
    }
    return store->importRawData(bytes, mimeForFormat(format.toLower()),
                                label.isEmpty() ? kDefaultLabel : label);
}

Model3DImporter::Result Model3DImporter::importModel(Document *document, DocumentAssetStore *store,
                                                     const QByteArray &bytes, const QString &format,
                                                     const QPointF &point, const QString &label,
                                                     double unitScale)
{
    if (!document) {
        return failure(QStringLiteral("No document"));
    }
    if (!store) {
        return failure(QStringLiteral("No asset store"));
    }
    if (bytes.isEmpty()) {
        return failure(QStringLiteral("Empty model data"));
    }
    QString modelFormat = normalisedFormat(format);
    bool neutral = unitScale == 1.0 || !(unitScale > 0.0);
    QByteArray modelBytes = bytes;
    const bool gltf = modelFormat == QLatin1String("glb") || modelFormat == QLatin1String("gltf");
    if (!gltf || !neutral) {
        // The unit scale goes into the GLB; a model assimp cannot read is stored as it came.
        QByteArray glb =
            AssimpConverter::toGlb(bytes, modelFormat, unitScale > 0.0 ? unitScale : 1.0);
        if (!glb.isEmpty()) {
            modelBytes = std::move(glb);
            modelFormat = QStringLiteral("glb");
            neutral = true;
        }
    }
    const QString assetId =
        ingestModel(store, modelBytes, modelFormat, label.isEmpty() ? kDefaultLabel : label);
    if (assetId.isEmpty()) {
        const QString storeError = store->lastError();
        return failure(storeError.isEmpty() ? QStringLiteral("Model import failed") : storeError);
    }
    return placeStoredModel(document, store, assetId, modelFormat, point, label,
                            neutral ? 1.0 : unitScale);
}

Model3DImporter::Result
Model3DImporter::placeStoredModel(Document *document, DocumentAssetStore *store,
                                  const QString &assetId, const QString &format,
                                  const QPointF &point, const QString &label, double unitScale)
{
    if (!document) {
        return failure(QStringLiteral("No document"));
    }
    if (!store) {
        return failure(QStringLiteral("No asset store"));
    }
    if (assetId.isEmpty()) {
        return failure(QStringLiteral("No model asset"));
    }
    const QString modelFormat = normalisedFormat(format);
    const QStringList partKeys = convertedParts(assetId, modelFormat, store);

    glm::dvec3 location(point.x(), point.y(), 0.0);
    bool localBox = false;
    glm::dvec3 localMin(0.0);
    glm::dvec3 localMax(0.0);
    const ModelAabb box = storedBounds(store, assetId, modelFormat);
    if (box.valid) {
        const double s = (unitScale > 0.0 ? unitScale : 1.0) * kSceneUnitsPerMetre;
        const QVector3D centre = (box.min + box.max) / 2.0f;
        location =
            glm::dvec3(point.x() - s * centre.x(), point.y() - s * centre.z(), -s * centre.y());
        if (hasExtent(box)) {
            localBox = true;
            localMin = toDocument(box.min);
            localMax = toDocument(box.max);
        }
    }
    const bool scaled = unitScale > 0.0 && unitScale != 1.0;

    Ops::OperationTransaction transaction(document, QStringLiteral("Import 3D Model"));
    Result result;
    if (partKeys.size() < 2) {
        SceneObject3D *object = addMeshObject(document, assetId, modelFormat, QString());
        object->location().setValue(location);
        if (scaled) {
            object->scale().setValue(glm::dvec3(unitScale));
        }
        if (localBox) {
            setLocalBox(object, localMin, localMax);
        }
        if (!label.isEmpty()) {
            object->label().setValue(label);
        }
        result.root = object;
        result.created.append(object);
    } else {
        QList<SceneObject3D *> parts;
        for (const QString &key : partKeys) {
            SceneObject3D *part = addMeshObject(document, assetId, modelFormat, key);
            part->label().setValue(partLabelFromMesh(key));
            glm::dvec3 partMin;
            glm::dvec3 partMax;
            if (partLocalAabb(assetId, key, &partMin, &partMax)) {
                setLocalBox(part, partMin, partMax);
            }
            parts.append(part);
        }
        auto *group = document->addObject<SceneGroup>();
        group->location().setValue(location);
        group->label().setValue(label.isEmpty() ? kDefaultLabel : label);
        if (scaled) {
            group->scale().setValue(glm::dvec3(unitScale));
        }
        result.root = group;
        result.created.append(group);
        for (SceneObject3D *part : std::as_const(parts)) {
            joinGroup(group, part);
            result.created.append(part);
        }
    }
    transaction.commit();
    result.ok = true;
    result.assetId = assetId;
    return result;
}

Asset *Model3DImporter::buildMeshAsset(Document *document, DocumentAssetStore *store,
                                       const QString &assetId, const QString &format,
                                       const QString &name)
{
    if (!document || !store || assetId.isEmpty()) {
        return nullptr;
    }
    const QString modelFormat = normalisedFormat(format);
    const QStringList partKeys = convertedParts(assetId, modelFormat, store);

    QList<MeshPartSpec> specs;
    if (partKeys.size() < 2) {
        MeshPartSpec whole;
        const ModelAabb box = storedBounds(store, assetId, modelFormat);
        if (hasExtent(box)) {
            whole.hasBounds = true;
            whole.localMin = toDocument(box.min);
            whole.localMax = toDocument(box.max);
        }
        specs.append(whole);
    } else {
        for (const QString &key : partKeys) {
            MeshPartSpec spec;
            spec.partKey = key;
            spec.label = partLabelFromMesh(key);
            spec.hasBounds = partLocalAabb(assetId, key, &spec.localMin, &spec.localMax);
            specs.append(spec);
        }
    }
    const QString assetName = name.isEmpty() ? kDefaultLabel : name;

    Ops::OperationTransaction transaction(document, QStringLiteral("Edit 3D Model"));
    // Nothing made here may be adopted by a group or asset that is being edited.
    DocumentObject *container = document->activeContainer();
    document->setActiveContainer(nullptr);

    auto *asset = document->addObject<Asset>();
    asset->name().setValue(assetName);
    QList<SceneObject3D *> parts;
    for (const MeshPartSpec &spec : std::as_const(specs)) {
        SceneObject3D *part = addMeshObject(document, assetId, modelFormat, spec.partKey);
        part->label().setValue(specs.size() == 1 ? assetName : spec.label);
        if (spec.hasBounds) {
            setLocalBox(part, spec.localMin, spec.localMax);
        }
        leaveOrganisation(part, asset);
        parts.append(part);
    }
    if (parts.size() == 1) {
        asset->childObjects().addLink(parts.first());
    } else {
        auto *group = document->addObject<SceneGroup>();
        group->label().setValue(assetName);
        for (SceneObject3D *part : std::as_const(parts)) {
            joinGroup(group, part);
        }
        leaveOrganisation(group, asset);
        asset->childObjects().addLink(group);
    }

    document->setActiveContainer(container);
    transaction.commit();
    return asset;
}

std::vector<glm::dvec3> Model3DImporter::storedModelGhostTriangles(DocumentAssetStore *store,
                                                                   const QString &assetId)
{
    if (!store || assetId.isEmpty()) {
        return {};
    }
    const QString format = storedModelFormat(store, assetId);
    if (format.isEmpty()) {
        return {};
    }
    const MeshSoupCache::Soup soup = MeshSoupCache::instance()->soupFor(
        assetId, format, QString(), bytesProvider(store, assetId));
    if (!soup || soup->size() < 3) {
        return {};
    }
    glm::dvec3 centre(0.0); // model axes, scene units
    const ModelAabb box = storedBounds(store, assetId, format);
    if (box.valid) {
        const QVector3D c = (box.min + box.max) / 2.0f;
        centre = glm::dvec3(c.x(), c.y(), c.z()) * kSceneUnitsPerMetre;
    }
    const auto mapped = [&centre](const glm::dvec3 &p) {
        return glm::dvec3(p.x * kSceneUnitsPerMetre - centre.x,
                          p.z * kSceneUnitsPerMetre - centre.z,
                          p.y * kSceneUnitsPerMetre - centre.y);
    };

    std::vector<glm::dvec3> ghost;
    if (soup->size() <= kGhostPointLimit) {
        const std::size_t whole = soup->size() - soup->size() % 3;
        ghost.reserve(whole);
        for (std::size_t i = 0; i < whole; ++i) {
            ghost.push_back(mapped((*soup)[i]));
        }
        return ghost;
    }
    glm::dvec3 lo(std::numeric_limits<double>::max());
    glm::dvec3 hi(std::numeric_limits<double>::lowest());
    for (const glm::dvec3 &p : *soup) {
        const glm::dvec3 q = mapped(p);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const auto corner = [&lo, &hi](int bits) {
        return glm::dvec3((bits & 1) ? hi.x : lo.x, (bits & 2) ? hi.y : lo.y,
                          (bits & 4) ? hi.z : lo.z);
    };
    ghost.reserve(36);
    for (const auto &face : k_faces) {
        for (const int c : {face[0], face[1], face[2], face[0], face[2], face[3]}) {
            ghost.push_back(corner(c));
        }
    }
    return ghost;
}

QString Model3DImporter::partLabelFromMesh(const QString &meshKey)
{
    QString label = QFileInfo(meshKey).completeBaseName();
    if (label.endsWith(QLatin1String("_mesh"))) {
        label.chop(5);
    }
    return label;
}

bool Model3DImporter::partLocalAabb(const QString &assetId, const QString &meshKey, glm::dvec3 *min,
                                    glm::dvec3 *max)
{
    const QString path = BalsamCache::instance()->partMeshPath(assetId, meshKey);
    if (path.isEmpty()) {
        return false;
    }
    const std::vector<glm::dvec3> points = MeshAssetTriangles::loadMeshFile(path);
    if (points.empty()) {
        return false;
    }
    glm::dvec3 lo(std::numeric_limits<double>::max());
    glm::dvec3 hi(std::numeric_limits<double>::lowest());
    for (const glm::dvec3 &p : points) {
        const glm::dvec3 q = glm::dvec3(p.x, p.z, p.y) * kSceneUnitsPerMetre;
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    *min = lo;
    *max = hi;
    return true;
}

} // namespace Tavrin
