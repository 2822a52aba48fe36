#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Tavrin {

class Asset;
class Document;
class DocumentAssetStore;
class DocumentObject;
class SceneObject;

// Brings 3D model files into documents. A model is stored once as an embedded asset of the
// document (its bytes, usually GLB) and placed as mesh objects that name that asset; the mesh
// itself never becomes document attributes. Model points (x, y, z), metres with Y up, become
// document-local points (x, z, y) x 10000; a model's unit scale is carried by the placed
// object's Scale, never baked into local values.
//
// Static functions without state; the ones that change the document run on the GUI thread,
// each in one named undo step (joining a step that is already open).
class Model3DImporter
{
public:
    struct UnitDetection
    {
        double metresPerUnit = 1.0;
        QString reason; // "FBX header", "glTF spec", "estimated from model size", ...
    };

    struct Result
    {
        bool ok = false;
        QString error;
        QString assetId;
        SceneObject *root = nullptr;     // the group, or the single mesh object
        QList<DocumentObject *> created; // the root first, then the parts
    };

    struct MeshPartSpec
    {
        QString partKey; // "meshes/<file>.mesh"; empty for one whole-model object
        QString label;
        bool hasBounds = false;
        glm::dvec3 localMin{0.0};
        glm::dvec3 localMax{0.0};
    };

    // The drag ghost falls back to the bounding box above this many soup points.
    static constexpr std::size_t kGhostPointLimit = 300000;

    // How many metres one model unit is, with the reason, from the bytes and the file suffix.
    // Always a positive scale; never fails.
    static UnitDetection detectUnits(const QByteArray &bytes, const QString &format);

    // The whole road from file bytes to placed objects; point in document coordinates, unit
    // scale in metres per model unit.
    static Result importModel(Document *document, DocumentAssetStore *store,
                              const QByteArray &bytes, const QString &format, const QPointF &point,
                              const QString &label, double unitScale);
    // Stores model bytes as an embedded asset; the new id, or empty.
    static QString ingestModel(DocumentAssetStore *store, const QByteArray &bytes,
                               const QString &format, const QString &label);
    static Result placeStoredModel(Document *document, DocumentAssetStore *store,
                                   const QString &assetId, const QString &format,
                                   const QPointF &point, const QString &label, double unitScale);
    // A reusable mesh asset of a stored model, or null.
    static Asset *buildMeshAsset(Document *document, DocumentAssetStore *store,
                                 const QString &assetId, const QString &format,
                                 const QString &name);
    // Scene-unit points relative to the model's centre, three per triangle; empty while the
    // soup is not ready.
    static std::vector<glm::dvec3> storedModelGhostTriangles(DocumentAssetStore *store,
                                                             const QString &assetId);
    static QString formatForMime(const QString &mimeType);
    static QString storedModelFormat(DocumentAssetStore *store, const QString &assetId);

    // "meshes/Yoke_mesh.mesh" gives "Yoke".
    static QString partLabelFromMesh(const QString &meshKey);
    // The part's box in scene units from its converted mesh file; false without points.
    static bool partLocalAabb(const QString &assetId, const QString &meshKey, glm::dvec3 *min,
                              glm::dvec3 *max);
    // The bytes of a stored model as the caches ask for them: read when called.
    static std::function<QByteArray()> bytesProvider(DocumentAssetStore *store,
                                                     const QString &assetId);
};

} // namespace Tavrin
