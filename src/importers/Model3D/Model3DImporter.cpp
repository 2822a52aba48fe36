#include "importers/Model3D/Model3DImporter.h"

#include "importers/Model3D/GlbMesh.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Tavrin {

namespace {

constexpr double kMinFbxScale = 0.001;
constexpr double kMaxFbxScale = 100000.0;

Model3DImporter::UnitDetection answer(double metresPerUnit, const QString &reason)
{
    return {metresPerUnit, reason};
}

Model3DImporter::UnitDetection gltfUnits(const QByteArray &bytes)
{
    const GlbMeshData mesh = GlbMesh::parse(bytes);
    if (mesh.ok && !mesh.positions.empty()) {
        const QVector3D size = mesh.boundsMax - mesh.boundsMin;
        const float extent = std::max({size.x(), size.y(), size.z()});
        if (extent > 5000.0f) {
            return answer(0.001, QStringLiteral("estimated from model size"));
        }
        if (extent > 50.0f) {
            return answer(0.01, QStringLiteral("estimated from model size"));
        }
    }
    return answer(1.0, QStringLiteral("glTF spec"));
}

// UnitScaleFactor is in centimetres per unit. The binary form stores it as a double after the
// type code 'D' a little after the key; the text form lists it after the quoted property names.
Model3DImporter::UnitDetection fbxUnits(const QByteArray &bytes)
{
    const qsizetype k = bytes.indexOf("UnitScaleFactor");
    if (k < 0) {
        return answer(1.0, QStringLiteral("assumed for FBX"));
    }
    const qsizetype length = bytes.size();
    if (length - 9 > k + 15) {
        const qsizetype end = std::min(length - 9, k + 111);
        for (qsizetype p = k + 15; p < end; ++p) {
            if (bytes.at(p) != 'D') {
                continue;
            }
            const auto bits = qFromLittleEndian<quint64>(bytes.constData() + p + 1);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            if (value >= kMinFbxScale && value <= kMaxFbxScale) {
                return answer(value * 0.01, QStringLiteral("FBX header"));
            }
        }
    }
    static const QRegularExpression number(
        QStringLiteral("\"\\s*,\\s*(-?[0-9]+(?:\\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)"));
    const QString text = QString::fromLatin1(bytes.mid(k + 15, 160));
    const QRegularExpressionMatch match = number.match(text);
    if (match.hasMatch()) {
        const double value = match.captured(1).toDouble();
        if (value >= kMinFbxScale && value <= kMaxFbxScale) {
            return answer(value * 0.01, QStringLiteral("FBX header"));
        }
    }
    return answer(1.0, QStringLiteral("assumed for FBX"));
}

} // namespace

Model3DImporter::UnitDetection Model3DImporter::detectUnits(const QByteArray &bytes,
                                                            const QString &format)
{
    const QString kind = format.toLower();
    if (kind == QLatin1StringView("glb") || kind == QLatin1StringView("gltf")) {
        return gltfUnits(bytes);
    }
    if (kind == QLatin1StringView("fbx")) {
        return fbxUnits(bytes);
    }
    const QString reason = QStringLiteral("assumed for %1").arg(kind.toUpper());
    if (kind == QLatin1StringView("stl") || kind == QLatin1StringView("3ds")) {
        return answer(0.001, reason);
    }
    return answer(1.0, reason);
}

} // namespace Tavrin
