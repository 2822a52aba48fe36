#pragma once

// Small glTF files for the reader, bounds and writer tests, assembled member by member so a
// test can break exactly the part it is about.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace GltfFixture {

constexpr quint32 kJson = 0x4E4F534A;
constexpr quint32 kBin = 0x004E4942;

struct Chunk
{
    quint32 type;
    QByteArray data;
};

inline void le32(QByteArray &out, quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    out.append(b, 4);
}

inline QByteArray container(const QList<Chunk> &chunks, quint32 version = 2,
                            qint64 declaredLength = -1)
{
    QByteArray body;
    for (const Chunk &chunk : chunks) {
        le32(body, static_cast<quint32>(chunk.data.size()));
        le32(body, chunk.type);
        body.append(chunk.data);
    }
    QByteArray glb;
    le32(glb, 0x46546C67);
    le32(glb, version);
    le32(glb, static_cast<quint32>(declaredLength >= 0 ? declaredLength : 12 + body.size()));
    return glb + body;
}

inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Buffer views, accessors, meshes and nodes over one BIN chunk.
struct Builder
{
    QByteArray bin;
    QJsonArray bufferViews;
    QJsonArray accessors;
    QJsonArray meshes;
    QJsonArray nodes;
    QJsonObject extra; // further top-level members ("scene", "scenes", "asset")

    int view(const QByteArray &bytes, int stride = 0)
    {
        while (bin.size() % 4 != 0) {
            bin.append('\0');
        }
        QJsonObject v{{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes.size()}};
        if (stride > 0) {
            v.insert("byteStride", stride);
        }
        bin.append(bytes);
        bufferViews.append(v);
        return int(bufferViews.size() - 1);
    }

    // Points as VEC3 floats; with a stride above 12 the gaps are filled with 0xEE, with a
    // smaller one the points stay packed and only the view claims the stride.
    int positions(const std::vector<float> &xyz, int stride = 0)
    {
        QByteArray bytes;
        const int step = stride > 12 ? stride : 12;
        for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
            QByteArray element(step, char(0xEE));
            std::memcpy(element.data(), &xyz[i], 12);
            bytes.append(element);
        }
        return accessor(view(bytes, stride), 5126, "VEC3", int(xyz.size() / 3));
    }

    int indices(const std::vector<quint32> &values, int componentType = 5125, int stride = 0)
    {
        const int size = componentType == 5121 ? 1 : componentType == 5123 ? 2 : 4;
        const int step = stride > 0 ? stride : size;
        QByteArray bytes(qsizetype(values.size()) * step, '\0');
        for (std::size_t i = 0; i < values.size(); ++i) {
            char b[4];
            qToLittleEndian(values[i], b);
            std::memcpy(bytes.data() + qsizetype(i) * step, b, size_t(size));
        }
        return accessor(view(bytes, stride), componentType, "SCALAR", int(values.size()));
    }

    int accessor(int bufferView, int componentType, const char *type, int count)
    {
        accessors.append(QJsonObject{{"bufferView", bufferView},
                                     {"componentType", componentType},
                                     {"type", type},
                                     {"count", count}});
        return int(accessors.size() - 1);
    }

    static QJsonObject primitive(int position, int indices = -1, int mode = 4)
    {
        QJsonObject p{{"attributes", QJsonObject{{"POSITION", position}}}};
        if (indices >= 0) {
            p.insert("indices", indices);
        }
        if (mode != 4) {
            p.insert("mode", mode);
        }
        return p;
    }

    int mesh(const QJsonArray &primitives)
    {
        meshes.append(QJsonObject{{"primitives", primitives}});
        return int(meshes.size() - 1);
    }

    int node(const QJsonObject &node)
    {
        nodes.append(node);
        return int(nodes.size() - 1);
    }

    QJsonObject document() const
    {
        QJsonObject root = extra;
        root.insert("asset", QJsonObject{{"version", "2.0"}, {"generator", "fixture"}});
        root.insert("buffers", QJsonArray{QJsonObject{{"byteLength", bin.size()}}});
        root.insert("bufferViews", bufferViews);
        root.insert("accessors", accessors);
        root.insert("meshes", meshes);
        root.insert("nodes", nodes);
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            root.insert(it.key(), it.value());
        }
        return root;
    }

    QByteArray glb() const { return container({{kJson, json(document())}, {kBin, bin}}); }
};

// One triangle (0,0,0) (1,0,0) (0,1,0) in one mesh.
inline std::vector<float> unitTriangle()
{
    return {0, 0, 0, 1, 0, 0, 0, 1, 0};
}

} // namespace GltfFixture
