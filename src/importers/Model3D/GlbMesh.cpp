#include "importers/Model3D/GlbMesh.h"

#include "importers/Model3D/GltfJson.h"
#include "importers/Model3D/GltfMatrix.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace Tavrin {

namespace {

constexpr quint32 kMagic = 0x46546C67;     // "glTF"
constexpr quint32 kJsonChunk = 0x4E4F534A; // "JSON"
constexpr quint32 kBinChunk = 0x004E4942;  // "BIN\0"

using GltfJson::count;
using GltfJson::index;

struct Ctx
{
    QJsonArray accessors;
    QJsonArray bufferViews;
    QJsonArray meshes;
    QJsonArray nodes;
    const uchar *bin = nullptr;
    qint64 binLength = 0;
    GlbMeshData result;
};

struct BinView
{
    const uchar *start = nullptr;
    qint64 length = 0;
    qint64 stride = 0;
};

quint32 u32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

float f32(const uchar *p)
{
    const quint32 bits = u32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QJsonObject entry(const QJsonArray &array, qint64 number)
{
    return array.at(static_cast<qsizetype>(number)).toObject();
}

bool inRange(const QJsonArray &array, qint64 number)
{
    return number >= 0 && number < array.size();
}

bool resolveView(const Ctx &ctx, qint64 number, BinView &out)
{
    if (!inRange(ctx.bufferViews, number) || ctx.bin == nullptr) {
        return false;
    }
    const QJsonObject view = entry(ctx.bufferViews, number);
    if (index(view, QLatin1StringView("buffer"), 0) != 0) {
        return false; // only the BIN chunk; external buffers are never opened
    }
    const double offset = count(view, QLatin1StringView("byteOffset"));
    const double length = count(view, QLatin1StringView("byteLength"));
    if (offset < 0 || length <= 0 || offset + length > static_cast<double>(ctx.binLength)) {
        return false;
    }
    out.start = ctx.bin + static_cast<qint64>(offset);
    out.length = static_cast<qint64>(length);
    out.stride = index(view, QLatin1StringView("byteStride"), 0);
    return true;
}

// The accessor's data start and stride when `elementCount` elements of `elementSize` bytes fit
// in its view; false otherwise.
struct AccessorSpan
{
    const uchar *start = nullptr;
    qint64 stride = 0;
    qint64 count = 0;
};

bool accessorSpan(const Ctx &ctx, const QJsonObject &accessor, qint64 elementSize,
                  AccessorSpan &out)
{
    const double n = count(accessor, QLatin1StringView("count"));
    if (n < 1 || n > GlbMesh::kMaxAccessorCount) {
        return false;
    }
    BinView view;
    if (!resolveView(ctx, index(accessor, QLatin1StringView("bufferView"), -1), view)) {
        return false;
    }
    const double offset = count(accessor, QLatin1StringView("byteOffset"));
    if (offset < 0) {
        return false;
    }
    const qint64 stride = view.stride > 0 ? view.stride : elementSize;
    if (stride < elementSize) {
        return false;
    }
    // Exact in doubles for every length a file can have; larger sums only grow larger.
    const double end = offset + (n - 1) * static_cast<double>(stride) + elementSize;
    if (end > static_cast<double>(view.length)) {
        return false;
    }
    out.start = view.start + static_cast<qint64>(offset);
    out.stride = stride;
    out.count = static_cast<qint64>(n);
    return true;
}

bool readPositions(const Ctx &ctx, qint64 number, AccessorSpan &span)
{
    if (!inRange(ctx.accessors, number)) {
        return false;
    }
    const QJsonObject accessor = entry(ctx.accessors, number);
    return !accessor.contains(QLatin1StringView("sparse")) &&
           index(accessor, QLatin1StringView("componentType"), 0) == 5126 &&
           accessor.value(QLatin1StringView("type")).toString() == QLatin1StringView("VEC3") &&
           accessorSpan(ctx, accessor, 12, span);
}

bool readIndices(const Ctx &ctx, qint64 number, std::vector<std::uint32_t> &out)
{
    if (!inRange(ctx.accessors, number)) {
        return false;
    }
    const QJsonObject accessor = entry(ctx.accessors, number);
    if (accessor.contains(QLatin1StringView("sparse")) ||
        accessor.value(QLatin1StringView("type")).toString() != QLatin1StringView("SCALAR")) {
        return false;
    }
    const qint64 type = index(accessor, QLatin1StringView("componentType"), 0);
    const qint64 size = type == 5121 ? 1 : type == 5123 ? 2 : type == 5125 ? 4 : 0;
    AccessorSpan span;
    if (size == 0 || !accessorSpan(ctx, accessor, size, span)) {
        return false;
    }
    out.resize(static_cast<std::size_t>(span.count));
    for (qint64 i = 0; i < span.count; ++i) {
        const uchar *p = span.start + i * span.stride;
        out[static_cast<std::size_t>(i)] = size == 1   ? *p
                                           : size == 2 ? qFromLittleEndian<quint16>(p)
                                                       : u32(p);
    }
    return true;
}

void appendMesh(Ctx &ctx, qint64 meshNumber, const GltfMatrix &world)
{
    if (!inRange(ctx.meshes, meshNumber)) {
        return;
    }
    const QJsonArray primitives =
        entry(ctx.meshes, meshNumber).value(QLatin1StringView("primitives")).toArray();
    GlbMeshData &result = ctx.result;
    for (const QJsonValue &value : primitives) {
        const QJsonObject primitive = value.toObject();
        if (index(primitive, QLatin1StringView("mode"), 4) != 4) {
            continue;
        }
        const QJsonObject attributes = primitive.value(QLatin1StringView("attributes")).toObject();
        AccessorSpan positions;
        if (!readPositions(ctx, index(attributes, QLatin1StringView("POSITION"), -1), positions)) {
            continue;
        }
        const auto vertexCount = static_cast<std::size_t>(positions.count);
        std::vector<std::uint32_t> indices;
        const qint64 indexAccessor = index(primitive, QLatin1StringView("indices"), -1);
        if (indexAccessor != -1) {
            if (!readIndices(ctx, indexAccessor, indices)) {
                continue;
            }
        } else {
            indices.resize(vertexCount);
            for (std::size_t i = 0; i < vertexCount; ++i) {
                indices[i] = static_cast<std::uint32_t>(i);
            }
        }
        indices.resize(indices.size() - indices.size() % 3);
        if (indices.empty()) {
            continue;
        }
        bool inside = true;
        for (std::uint32_t i : indices) {
            inside = inside && i < vertexCount;
        }
        if (!inside) {
            continue;
        }
        // Every vertex is kept, referenced or not, so vertices have a budget of their own.
        const std::size_t triangles = result.indices.size() / 3 + indices.size() / 3;
        const std::size_t vertices = result.positions.size() / 3 + vertexCount;
        if (triangles > GlbMesh::kMaxTriangles || vertices > GlbMesh::kMaxVertices) {
            return;
        }
        const auto base = static_cast<std::uint32_t>(result.positions.size() / 3);
        result.positions.reserve(result.positions.size() + 3 * vertexCount);
        for (std::size_t v = 0; v < vertexCount; ++v) {
            const uchar *p = positions.start + static_cast<qint64>(v) * positions.stride;
            const std::array<float, 3> point = world.mapPoint(f32(p), f32(p + 4), f32(p + 8));
            result.positions.insert(result.positions.end(), point.begin(), point.end());
        }
        for (std::uint32_t i : indices) {
            result.indices.push_back(base + i);
        }
    }
}

void walkNode(Ctx &ctx, qint64 number, const GltfMatrix &parent, int depth,
              std::vector<bool> &visited)
{
    if (!inRange(ctx.nodes, number) || depth > GlbMesh::kMaxDepth ||
        visited[static_cast<std::size_t>(number)]) {
        return;
    }
    visited[static_cast<std::size_t>(number)] = true;
    const QJsonObject node = entry(ctx.nodes, number);
    const GltfMatrix world = parent * GltfMatrix::nodeLocal(node);
    const qint64 mesh = index(node, QLatin1StringView("mesh"), -1);
    if (mesh != -1) {
        appendMesh(ctx, mesh, world);
    }
    for (const QJsonValue &child : node.value(QLatin1StringView("children")).toArray()) {
        walkNode(ctx, index(child, -1), world, depth + 1, visited);
    }
}

GlbMeshData failure(const char *text, const QString &generator = QString())
{
    GlbMeshData result;
    result.error = QString::fromLatin1(text);
    result.generator = generator;
    return result;
}

} // namespace

GlbMeshData GlbMesh::parse(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 12 || u32(data) != kMagic) {
        return failure("Not a glTF-binary (.glb) file.");
    }
    if (u32(data + 4) != 2) {
        return failure("Unsupported glTF-binary version.");
    }
    if (size < 20) {
        return failure("GLB has no JSON chunk.");
    }

    Ctx ctx;
    QByteArray jsonText;
    for (qint64 at = 12; at + 8 <= size;) {
        const qint64 length = u32(data + at);
        const quint32 type = u32(data + at + 4);
        if (length > size - at - 8) {
            break;
        }
        if (type == kJsonChunk) {
            jsonText = QByteArray(reinterpret_cast<const char *>(data + at + 8), length);
        } else if (type == kBinChunk) {
            ctx.bin = data + at + 8;
            ctx.binLength = length;
        }
        at += 8 + length;
    }
    if (jsonText.isEmpty()) {
        return failure("GLB has no JSON chunk.");
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(jsonText, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return failure("GLB JSON chunk is malformed.");
    }
    const QJsonObject root = document.object();
    const QJsonValue generator =
        root.value(QLatin1StringView("asset")).toObject().value(QLatin1StringView("generator"));
    ctx.result.generator = generator.isString() ? generator.toString() : QString();
    ctx.accessors = root.value(QLatin1StringView("accessors")).toArray();
    ctx.bufferViews = root.value(QLatin1StringView("bufferViews")).toArray();
    ctx.meshes = root.value(QLatin1StringView("meshes")).toArray();
    ctx.nodes = root.value(QLatin1StringView("nodes")).toArray();
    if (ctx.binLength == 0) {
        ctx.bin = nullptr;
    }

    std::vector<qint64> roots;
    const QJsonArray scenes = root.value(QLatin1StringView("scenes")).toArray();
    const qint64 scene = index(root, QLatin1StringView("scene"), 0);
    if (inRange(scenes, scene)) {
        for (const QJsonValue &node :
             entry(scenes, scene).value(QLatin1StringView("nodes")).toArray()) {
            roots.push_back(index(node, -1));
        }
    }
    if (roots.empty()) {
        for (qsizetype n = 0; n < ctx.nodes.size(); ++n) {
            roots.push_back(n);
        }
    }
    std::vector<bool> visited(static_cast<std::size_t>(ctx.nodes.size()), false);
    for (qint64 node : roots) {
        walkNode(ctx, node, GltfMatrix(), 0, visited);
    }

    GlbMeshData &result = ctx.result;
    if (result.positions.empty() || result.indices.empty()) {
        return failure("GLB contains no readable triangle mesh.", result.generator);
    }
    constexpr float kHuge = std::numeric_limits<float>::max();
    QVector3D lo(kHuge, kHuge, kHuge);
    QVector3D hi(-kHuge, -kHuge, -kHuge);
    bool any = false;
    for (std::size_t i = 0; i + 2 < result.positions.size(); i += 3) {
        const float *p = &result.positions[i];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            continue;
        }
        any = true;
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], p[axis]);
            hi[axis] = std::max(hi[axis], p[axis]);
        }
    }
    if (any) {
        result.boundsMin = lo;
        result.boundsMax = hi;
    }
    result.ok = true;
    return std::move(ctx.result);
}

} // namespace Tavrin
