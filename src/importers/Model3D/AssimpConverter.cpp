#include "importers/Model3D/AssimpConverter.h"

#include <QDebug>
#include <QtEndian>

#include <assimp/Exporter.hpp>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

namespace Tavrin {

namespace {

// The flags the conversion reads with: join identical vertices, triangulate, smooth normals,
// pre-transform vertices (330).
constexpr unsigned kImportFlags = aiProcess_JoinIdenticalVertices | aiProcess_Triangulate |
                                  aiProcess_GenSmoothNormals | aiProcess_PreTransformVertices;
static_assert(kImportFlags == 330);

// Serves no file at all. assimp's in-memory read wraps the handler it finds and serves the
// given bytes itself; every other name a model mentions reaches this one and is refused.
class NoFilesIOSystem : public Assimp::IOSystem
{
public:
    bool Exists(const char *) const override { return false; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream *Open(const char *, const char *) override { return nullptr; }
    void Close(Assimp::IOStream *stream) override { delete stream; }
};

std::mutex &assimpMutex()
{
    static std::mutex mutex;
    return mutex;
}

void logAuthoredBounds(const aiScene &scene, const QString &format)
{
    constexpr float kHuge = std::numeric_limits<float>::max();
    aiVector3D lo(kHuge, kHuge, kHuge);
    aiVector3D hi(-kHuge, -kHuge, -kHuge);
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh *mesh = scene.mMeshes[m];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D &p = mesh->mVertices[v];
            lo = aiVector3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = aiVector3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }
    qDebug().noquote() << "[gdtf3ds] toGlb ext=" << format << "numMeshes=" << scene.mNumMeshes
                       << "authored AABB lo=" << lo.x << lo.y << lo.z << "hi=" << hi.x << hi.y
                       << hi.z << "(no recenter)";
}

} // namespace

QByteArray AssimpConverter::toGlb(const QByteArray &bytes, const QString &format, double scale)
{
    if (bytes.isEmpty()) {
        return {};
    }
    const std::lock_guard<std::mutex> lock(assimpMutex());

    Assimp::Importer importer;
    importer.SetIOHandler(new NoFilesIOSystem); // the importer owns it
    const QByteArray hint = format.toLower().toUtf8();
    const aiScene *read = importer.ReadFileFromMemory(
        bytes.constData(), static_cast<size_t>(bytes.size()), kImportFlags, hint.constData());
    if (read == nullptr || (read->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 ||
        read->mRootNode == nullptr || read->mNumMeshes == 0) {
        return {};
    }
    const std::unique_ptr<aiScene> scene(importer.GetOrphanedScene());
    logAuthoredBounds(*scene, format);

    if (scale > 0.0 && scale != 1.0) {
        const auto factor = static_cast<float>(scale);
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            aiMesh *mesh = scene->mMeshes[m];
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                mesh->mVertices[v] *= factor;
            }
        }
    }

    Assimp::Exporter exporter;
    const aiExportDataBlob *blob = exporter.ExportToBlob(scene.get(), "glb2", 0, nullptr);
    if (blob == nullptr || blob->data == nullptr || blob->size == 0) {
        return {};
    }
    QByteArray glb(static_cast<const char *>(blob->data), static_cast<qsizetype>(blob->size));
    sanitizeGlbJsonUtf8(glb);
    return glb;
}

void AssimpConverter::sanitizeGlbJsonUtf8(QByteArray &glb)
{
    const qint64 size = glb.size();
    if (size < 12 || qFromLittleEndian<quint32>(glb.constData()) != 0x46546C67) {
        return;
    }
    for (qint64 at = 12; at + 8 <= size;) {
        const qint64 length = qFromLittleEndian<quint32>(glb.constData() + at);
        if (length > size - at - 8) {
            return;
        }
        if (qFromLittleEndian<quint32>(glb.constData() + at + 4) == 0x4E4F534A && length > 0) {
            char *json = glb.data() + at + 8;
            std::replace_if(
                json, json + length, [](char c) { return (static_cast<uchar>(c) & 0x80) != 0; },
                '?');
            return;
        }
        at += 8 + length;
    }
}

} // namespace Tavrin
