#include "importers/Model3D/GlbWriter.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace Tavrin {

namespace {

constexpr double kUnitsPerMetre = 10000.0;
const QColor kDefaultGrey(180, 180, 180);

using Vec3f = std::array<float, 3>;

// The written vertices and normals of one triangle list, with the box of its positions.
struct Converted
{
    std::vector<float> positions;
    std::vector<float> normals;
    Vec3f min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max()};
    Vec3f max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
              -std::numeric_limits<float>::max()};

    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    int triangleCount() const { return vertexCount() / 3; }
};

// Document (x, y, z) in 0.1 mm becomes file (x, z, y) in metres. The exchange of axes is a
// mirror, so every triangle (a, b, c) is written a, c, b to keep its front face in front.
Vec3f toFile(const glm::dvec3 &p)
{
    return {static_cast<float>(p.x / kUnitsPerMetre), static_cast<float>(p.z / kUnitsPerMetre),
            static_cast<float>(p.y / kUnitsPerMetre)};
}

Converted convert(const std::vector<glm::dvec3> &triangles)
{
    Converted out;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::dvec3 &a = triangles[i];
        const glm::dvec3 &b = triangles[i + 1];
        const glm::dvec3 &c = triangles[i + 2];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            finite = finite && std::isfinite(a[k]) && std::isfinite(b[k]) && std::isfinite(c[k]);
        }
        if (!finite) {
            continue;
        }
        const Vec3f p[3] = {toFile(a), toFile(c), toFile(b)};
        const Vec3f u = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const Vec3f v = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        Vec3f n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!std::isfinite(length) || !(length > 1e-12f)) {
            continue;
        }
        for (float &component : n) {
            component /= length;
        }
        for (const Vec3f &q : p) {
            out.positions.insert(out.positions.end(), q.begin(), q.end());
            out.normals.insert(out.normals.end(), n.begin(), n.end());
            for (int k = 0; k < 3; ++k) {
                out.min[k] = std::min(out.min[k], q[k]);
                out.max[k] = std::max(out.max[k], q[k]);
            }
        }
    }
    return out;
}

QJsonArray vec3Json(const Vec3f &v)
{
    return QJsonArray{v[0], v[1], v[2]};
}

double unitClamped(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

double srgbToLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QJsonArray baseColorFactor(const QColor &color)
{
    return QJsonArray{srgbToLinear(unitClamped(color.redF())),
                      srgbToLinear(unitClamped(color.greenF())),
                      srgbToLinear(unitClamped(color.blueF())), unitClamped(color.alphaF())};
}

QJsonObject material(const QColor &color)
{
    QJsonObject pbr{
        {"baseColorFactor", baseColorFactor(color)}, {"metallicFactor", 0}, {"roughnessFactor", 1}};
    QJsonObject object{{"pbrMetallicRoughness", pbr}, {"doubleSided", true}};
    const double alpha = color.alphaF();
    if (!std::isfinite(alpha) || alpha < 0.999) {
        object.insert(QStringLiteral("alphaMode"), QStringLiteral("BLEND"));
    }
    return object;
}

// The shared binary buffer with its views and accessors as they are added.
struct Buffers
{
    QByteArray bin;
    QJsonArray views;
    QJsonArray accessors;

    int addView(const std::vector<float> &floats)
    {
        const qsizetype offset = bin.size();
        const auto length = static_cast<qsizetype>(floats.size() * sizeof(float));
        bin.resize(offset + length);
        char *to = bin.data() + offset;
        for (float f : floats) {
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            qToLittleEndian(bits, to);
            to += 4;
        }
        views.append(QJsonObject{
            {"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", 34962}});
        return static_cast<int>(views.size() - 1);
    }

    // Positions then normals of one part; returns the position accessor (normals follow it).
    int addPart(const Converted &part)
    {
        const int positions = addView(part.positions);
        const int normals = addView(part.normals);
        accessors.append(QJsonObject{{"bufferView", positions},
                                     {"componentType", 5126},
                                     {"count", part.vertexCount()},
                                     {"type", "VEC3"},
                                     {"min", vec3Json(part.min)},
                                     {"max", vec3Json(part.max)}});
        accessors.append(QJsonObject{{"bufferView", normals},
                                     {"componentType", 5126},
                                     {"count", part.vertexCount()},
                                     {"type", "VEC3"}});
        return static_cast<int>(accessors.size() - 2);
    }
};

QJsonObject primitive(int positionAccessor, int materialIndex)
{
    return QJsonObject{{"attributes", QJsonObject{{"POSITION", positionAccessor},
                                                  {"NORMAL", positionAccessor + 1}}},
                       {"material", materialIndex},
                       {"mode", 4}};
}

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray container(const QJsonObject &json, QByteArray bin)
{
    QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    while (text.size() % 4 != 0) {
        text.append(' ');
    }
    while (bin.size() % 4 != 0) {
        bin.append('\0');
    }
    QByteArray glb;
    glb.reserve(28 + text.size() + bin.size());
    appendLe32(glb, 0x46546C67);
    appendLe32(glb, 2);
    appendLe32(glb, static_cast<quint32>(28 + text.size() + bin.size()));
    appendLe32(glb, static_cast<quint32>(text.size()));
    appendLe32(glb, 0x4E4F534A);
    glb.append(text);
    appendLe32(glb, static_cast<quint32>(bin.size()));
    appendLe32(glb, 0x004E4942);
    glb.append(bin);
    return glb;
}

QJsonObject document(const QString &generator, const QJsonArray &roots, const QJsonArray &nodes,
                     const QJsonArray &meshes, const QJsonArray &materials, const Buffers &buffers)
{
    return QJsonObject{{"asset", QJsonObject{{"version", "2.0"}, {"generator", generator}}},
                       {"scene", 0},
                       {"scenes", QJsonArray{QJsonObject{{"nodes", roots}}}},
                       {"nodes", nodes},
                       {"meshes", meshes},
                       {"materials", materials},
                       {"buffers", QJsonArray{QJsonObject{{"byteLength", buffers.bin.size()}}}},
                       {"bufferViews", buffers.views},
                       {"accessors", buffers.accessors}};
}

QJsonObject named(QJsonObject object, const QString &name)
{
    if (!name.isEmpty()) {
        object.insert(QStringLiteral("name"), name);
    }
    return object;
}

const QString kDefaultGenerator = QStringLiteral("Tavrin Vandrel");

} // namespace

QByteArray GlbWriter::fromDocTriangles(const std::vector<glm::dvec3> &triangles,
                                       const QColor &color)
{
    const Converted part = convert(triangles);
    if (part.positions.empty()) {
        return {};
    }
    Buffers buffers;
    const int accessor = buffers.addPart(part);
    const QJsonObject json =
        document(kDefaultGenerator, QJsonArray{0}, QJsonArray{QJsonObject{{"mesh", 0}}},
                 QJsonArray{QJsonObject{{"primitives", QJsonArray{primitive(accessor, 0)}}}},
                 QJsonArray{material(color.isValid() ? color : kDefaultGrey)}, buffers);
    return container(json, buffers.bin);
}

GlbWriter::ModelResult GlbWriter::buildModel(const QList<MeshPart> &parts, bool grouping,
                                             const QString &generator)
{
    ModelResult result;
    Buffers buffers;
    QJsonArray nodes;
    QJsonArray meshes;
    QJsonArray materials;
    QJsonArray roots;
    QHash<QRgb, int> materialByColor;
    QStringList groupOrder;
    QHash<QString, QJsonArray> groupChildren;

    for (const MeshPart &part : parts) {
        if (part.triangles.size() < 3) {
            continue;
        }
        const Converted converted = convert(part.triangles);
        if (converted.positions.empty()) {
            continue;
        }
        const int accessor = buffers.addPart(converted);
        const QColor color = part.color.isValid() ? part.color : kDefaultGrey;
        // Colours equal in 8-bit RGBA share the material of the first of them.
        auto found = materialByColor.constFind(color.rgba());
        if (found == materialByColor.cend()) {
            materials.append(material(color));
            found = materialByColor.insert(color.rgba(), static_cast<int>(materials.size() - 1));
        }
        const int mesh = static_cast<int>(meshes.size());
        meshes.append(
            named(QJsonObject{{"primitives", QJsonArray{primitive(accessor, *found)}}}, part.name));
        const int node = static_cast<int>(nodes.size());
        nodes.append(named(QJsonObject{{"mesh", mesh}}, part.name));
        if (grouping && !part.group.isEmpty()) {
            if (!groupChildren.contains(part.group)) {
                groupOrder.append(part.group);
            }
            groupChildren[part.group].append(node);
        } else {
            roots.append(node);
        }
        ++result.partCount;
        ++result.meshCount;
        result.triangleCount += converted.triangleCount();
    }
    if (result.partCount == 0) {
        return {};
    }
    for (const QString &group : groupOrder) {
        roots.append(static_cast<int>(nodes.size()));
        nodes.append(QJsonObject{{"name", group}, {"children", groupChildren.value(group)}});
    }
    result.materialCount = static_cast<int>(materials.size());
    const QJsonObject json = document(generator.isEmpty() ? kDefaultGenerator : generator, roots,
                                      nodes, meshes, materials, buffers);
    result.glb = container(json, buffers.bin);
    return result;
}

} // namespace Tavrin
