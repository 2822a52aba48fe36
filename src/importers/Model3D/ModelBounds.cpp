#include "importers/Model3D/ModelBounds.h"

#include "importers/Model3D/GlbMesh.h"
#include "importers/Model3D/GltfJson.h"
#include "importers/Model3D/GltfMatrix.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace Tavrin {

namespace {

using GltfJson::index;

constexpr float kHuge = std::numeric_limits<float>::max();

// A box being grown point by point; it starts empty and takes only finite points.
struct Box
{
    QVector3D min{kHuge, kHuge, kHuge};
    QVector3D max{-kHuge, -kHuge, -kHuge};
    quint32 count = 0;

    void add(float x, float y, float z)
    {
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
            return;
        }
        const float p[3] = {x, y, z};
        for (int axis = 0; axis < 3; ++axis) {
            min[axis] = std::min(min[axis], p[axis]);
            max[axis] = std::max(max[axis], p[axis]);
        }
        ++count;
    }

    void add(const Box &other)
    {
        if (other.count == 0) {
            return;
        }
        add(other.min.x(), other.min.y(), other.min.z());
        add(other.max.x(), other.max.y(), other.max.z());
    }

    ModelAabb aabb() const
    {
        ModelAabb box;
        if (count > 0) {
            box.valid = true;
            box.min = min;
            box.max = max;
        }
        return box;
    }
};

float f32(const char *p)
{
    const auto bits = qFromLittleEndian<quint32>(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// ---- glTF ----------------------------------------------------------------------------------

QByteArray gltfJsonText(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 12 || qFromLittleEndian<quint32>(data) != 0x46546C67) {
        return bytes; // a .gltf text file
    }
    for (qint64 at = 12; at + 8 <= size;) {
        const qint64 length = qFromLittleEndian<quint32>(data + at);
        if (length > size - at - 8) {
            break;
        }
        if (qFromLittleEndian<quint32>(data + at + 4) == 0x4E4F534A) {
            return bytes.mid(at + 8, length);
        }
        at += 8 + length;
    }
    return {};
}

struct SceneWalk
{
    QJsonArray nodes;
    std::vector<Box> meshBoxes;
    std::vector<bool> visited;
    Box scene;

    void walk(qint64 number, const GltfMatrix &parent, int depth)
    {
        if (number < 0 || depth > GlbMesh::kMaxDepth || number >= nodes.size() ||
            visited[static_cast<std::size_t>(number)]) {
            return;
        }
        visited[static_cast<std::size_t>(number)] = true;
        const QJsonObject node = nodes.at(static_cast<qsizetype>(number)).toObject();
        const GltfMatrix world = parent * GltfMatrix::nodeLocal(node);
        const qint64 mesh = index(node, QLatin1StringView("mesh"), -1);
        if (mesh >= 0 && mesh < static_cast<qint64>(meshBoxes.size()) &&
            meshBoxes[static_cast<std::size_t>(mesh)].count > 0) {
            const Box &box = meshBoxes[static_cast<std::size_t>(mesh)];
            for (int corner = 0; corner < 8; ++corner) {
                const auto p = world.mapPoint((corner & 1) ? box.max.x() : box.min.x(),
                                              (corner & 2) ? box.max.y() : box.min.y(),
                                              (corner & 4) ? box.max.z() : box.min.z());
                scene.add(p[0], p[1], p[2]);
            }
        }
        for (const QJsonValue &child : node.value(QLatin1StringView("children")).toArray()) {
            walk(index(child, -1), world, depth + 1);
        }
    }
};

bool threeNumbers(const QJsonValue &value, float out[3])
{
    const QJsonArray array = value.toArray();
    if (array.size() <= 2) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!array.at(i).isDouble()) {
            return false;
        }
        out[i] = static_cast<float>(array.at(i).toDouble());
    }
    return true;
}

ModelAabb gltfAccessorBounds(const QByteArray &bytes)
{
    const QByteArray text = gltfJsonText(bytes);
    if (text.isEmpty()) {
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return {};
    }
    const QJsonObject root = document.object();
    const QJsonArray accessors = root.value(QLatin1StringView("accessors")).toArray();
    const QJsonArray meshes = root.value(QLatin1StringView("meshes")).toArray();
    const QJsonArray scenes = root.value(QLatin1StringView("scenes")).toArray();

    SceneWalk walk;
    walk.nodes = root.value(QLatin1StringView("nodes")).toArray();
    walk.visited.assign(static_cast<std::size_t>(walk.nodes.size()), false);
    for (const QJsonValue &mesh : meshes) {
        Box box;
        for (const QJsonValue &primitive :
             mesh.toObject().value(QLatin1StringView("primitives")).toArray()) {
            const qint64 position =
                index(primitive.toObject().value(QLatin1StringView("attributes")).toObject(),
                      QLatin1StringView("POSITION"), -1);
            if (position < 0 || position >= accessors.size()) {
                continue;
            }
            const QJsonObject accessor = accessors.at(static_cast<qsizetype>(position)).toObject();
            float lo[3];
            float hi[3];
            if (threeNumbers(accessor.value(QLatin1StringView("min")), lo) &&
                threeNumbers(accessor.value(QLatin1StringView("max")), hi)) {
                box.add(lo[0], lo[1], lo[2]);
                box.add(hi[0], hi[1], hi[2]);
            }
        }
        walk.meshBoxes.push_back(box);
    }

    if (!scenes.isEmpty()) {
        const qint64 scene =
            std::clamp<qint64>(index(root, QLatin1StringView("scene"), 0), 0, scenes.size() - 1);
        for (const QJsonValue &node : scenes.at(static_cast<qsizetype>(scene))
                                          .toObject()
                                          .value(QLatin1StringView("nodes"))
                                          .toArray()) {
            walk.walk(index(node, -1), GltfMatrix(), 0);
        }
        if (walk.scene.count > 0) {
            return walk.scene.aabb();
        }
    }
    Box all;
    for (const Box &box : walk.meshBoxes) {
        all.add(box);
    }
    return all.aabb();
}

ModelAabb gltfBounds(const QByteArray &bytes)
{
    const ModelAabb fromAccessors = gltfAccessorBounds(bytes);
    if (fromAccessors.valid) {
        return fromAccessors;
    }
    const GlbMeshData mesh = GlbMesh::parse(bytes);
    Box box;
    if (mesh.ok) {
        for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
            box.add(mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]);
        }
    }
    return box.aabb();
}

// ---- text formats --------------------------------------------------------------------------

template <typename F> void forEachLine(const QByteArray &bytes, F &&f)
{
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        f(all.substr(start, end - start));
        start = end + 1;
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Up to three decimal numbers separated by spaces or tabs, never read past the line's end and
// independent of the process locale.
int readNumbers(std::string_view text, double out[3])
{
    int n = 0;
    std::size_t at = 0;
    while (n < 3) {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
        if (at < text.size() && text[at] == '+') {
            ++at;
        }
        const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), out[n],
                                               std::chars_format::general);
        if (ec != std::errc()) {
            break;
        }
        at = static_cast<std::size_t>(end - text.data());
        ++n;
    }
    return n;
}

ModelAabb objBounds(const QByteArray &bytes)
{
    Box box;
    forEachLine(bytes, [&](std::string_view line) {
        if (line.size() < 3 || line[0] != 'v' || !isBlank(line[1])) {
            return;
        }
        double p[3];
        if (readNumbers(line.substr(1), p) == 3) {
            box.add(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
        }
    });
    return box.aabb();
}

ModelAabb stlBounds(const QByteArray &bytes)
{
    Box box;
    const qint64 size = bytes.size();
    if (size >= 84) {
        const qint64 n = qFromLittleEndian<quint32>(bytes.constData() + 80);
        if (size == 84 + 50 * n) {
            for (qint64 i = 0; i < n; ++i) {
                const char *record = bytes.constData() + 84 + 50 * i;
                for (int v = 12; v <= 36; v += 12) {
                    box.add(f32(record + v), f32(record + v + 4), f32(record + v + 8));
                }
            }
            return box.aabb();
        }
    }
    forEachLine(bytes, [&](std::string_view line) {
        std::size_t at = 0;
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        const std::string_view rest = line.substr(at);
        if (rest.size() <= 6 || rest.substr(0, 6) != "vertex") {
            return;
        }
        double p[3];
        if (readNumbers(rest.substr(6), p) == 3) {
            box.add(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
        }
    });
    return box.aabb();
}

// ---- 3DS -----------------------------------------------------------------------------------

void scan3dsChunks(const char *data, qint64 length, Box &accum, int depth)
{
    if (length < 6 || depth > 32) {
        return;
    }
    for (qint64 at = 0; at + 6 <= length;) {
        const quint16 id = qFromLittleEndian<quint16>(data + at);
        const qint64 chunkLength = qFromLittleEndian<quint32>(data + at + 2);
        if (chunkLength < 6 || chunkLength > length - at) {
            return;
        }
        const char *body = data + at + 6;
        const qint64 bodyLength = chunkLength - 6;
        if (id == 0x4D4D || id == 0x3D3D || id == 0x4100) {
            scan3dsChunks(body, bodyLength, accum, depth + 1);
        } else if (id == 0x4000) {
            const void *nul = std::memchr(body, 0, static_cast<std::size_t>(bodyLength));
            if (nul != nullptr) {
                const qint64 skip = static_cast<const char *>(nul) - body + 1;
                scan3dsChunks(body + skip, bodyLength - skip, accum, depth + 1);
            }
        } else if (id == 0x4110 && chunkLength >= 8) {
            const qint64 count = qFromLittleEndian<quint16>(body);
            if (count > 0 && 8 + 12 * count <= chunkLength) {
                for (qint64 i = 0; i < count; ++i) {
                    const char *p = body + 2 + 12 * i;
                    accum.add(f32(p), f32(p + 4), f32(p + 8));
                }
            }
        }
        at += chunkLength;
    }
}

} // namespace

ModelAabb ModelBounds::compute(const QByteArray &bytes, const QString &format)
{
    if (bytes.isEmpty()) {
        return {};
    }
    const QString kind = format.toLower();
    if (kind == QLatin1StringView("glb") || kind == QLatin1StringView("gltf")) {
        return gltfBounds(bytes);
    }
    if (kind == QLatin1StringView("obj")) {
        return objBounds(bytes);
    }
    if (kind == QLatin1StringView("stl")) {
        return stlBounds(bytes);
    }
    if (kind == QLatin1StringView("3ds")) {
        Box box;
        scan3dsChunks(bytes.constData(), bytes.size(), box, 0);
        return box.aabb();
    }
    return {};
}

} // namespace Tavrin
