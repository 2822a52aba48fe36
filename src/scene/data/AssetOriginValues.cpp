#include "scene/data/AssetOriginValues.h"

#include "core/AttributeString.h"
#include "scene/data/Asset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Tavrin {
namespace AssetOrigin {

namespace {

const QString kMountKind = QStringLiteral("mount");

QString textOf(const Asset *asset, const char *key)
{
    const auto *attribute =
        dynamic_cast<const AttributeString *>(asset->attributeByName(QLatin1String(key)));
    return attribute ? attribute->value() : QString();
}

bool readTriple(const QJsonValue &value, glm::dvec3 &out)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = array[i].toDouble(0.0);
    }
    return true;
}

QJsonArray tripleJson(const glm::dvec3 &v)
{
    return QJsonArray{v.x, v.y, v.z};
}

const QSet<QString> &riggableTypes()
{
    static const QSet<QString> types = {"Lighting Device",
                                        "Lighting Position (Pipe)",
                                        "Lighting Position (Ladder)",
                                        "Straight Truss",
                                        "Truss Corner",
                                        "Circular Truss",
                                        "Truss Hinge",
                                        "Truss Accessory",
                                        "Hoist",
                                        "House Rigging Point",
                                        "Speaker",
                                        "Speaker Array",
                                        "LED Screen",
                                        "Projector",
                                        "Video Screen",
                                        "Soft Goods"};
    return types;
}

} // namespace

bool isFixtureAsset(const Asset *asset)
{
    return !textOf(asset, "GdtfArchiveId").isEmpty();
}

glm::dmat4 contentTransform(const Asset *asset)
{
    return asset ? Asset::contentTransformFromText(asset->contentTransform().value())
                 : glm::dmat4(1.0);
}

glm::dmat4 inverseContentTransform(const Asset *asset)
{
    const glm::dmat4 inverse = glm::inverse(contentTransform(asset));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(inverse[c][r])) {
                return glm::dmat4(1.0);
            }
        }
    }
    return inverse;
}

QString contentTransformJson(const glm::dmat4 &matrix)
{
    return Asset::contentTransformToText(matrix);
}

QList<HangPoint> hangPointsFromJson(const QString &text)
{
    QList<HangPoint> points;
    if (text.isEmpty()) {
        return points;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray()) {
        return points;
    }
    for (const QJsonValue &element : doc.array()) {
        HangPoint point;
        if (element.isObject()) {
            const QJsonObject o = element.toObject();
            point.name = o.value("name").toString();
            point.kind = o.value("kind").toString();
            readTriple(o.value("pos"), point.pos);
            readTriple(o.value("rot"), point.rot);
            glm::dvec3 dir;
            if (readTriple(o.value("dir"), dir)) {
                const double length = glm::length(dir);
                if (length > 1e-12) {
                    point.dir = dir / length;
                }
            }
        }
        points.append(point);
    }
    return points;
}

QList<HangPoint> hangPoints(const Asset *asset)
{
    return asset ? hangPointsFromJson(textOf(asset, "HangPoints")) : QList<HangPoint>();
}

QString hangPointsJson(const QList<HangPoint> &points)
{
    if (points.isEmpty()) {
        return QString();
    }
    QJsonArray array;
    for (const HangPoint &p : points) {
        QJsonObject o{{"name", p.name}, {"kind", p.kind}, {"pos", tripleJson(p.pos)}};
        const glm::dvec3 up(0.0, 0.0, 1.0);
        for (int i = 0; i < 3; ++i) {
            if (std::abs(p.dir[i] - up[i]) > 1e-9) {
                o.insert("dir", tripleJson(p.dir));
                break;
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (std::abs(p.rot[i]) > 1e-9) {
                o.insert("rot", tripleJson(p.rot));
                break;
            }
        }
        array.append(o);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

HangPoint fixtureMountPoint(const Asset *asset)
{
    for (const HangPoint &p : hangPoints(asset)) {
        if (p.kind == kMountKind) {
            return p;
        }
    }
    HangPoint mount;
    mount.name = QStringLiteral("Mount");
    mount.kind = kMountKind;
    return mount;
}

bool isRiggable(const Asset *asset)
{
    if (!asset) {
        return false;
    }
    if (isFixtureAsset(asset) || !textOf(asset, "HangPoints").isEmpty()) {
        return true;
    }
    return riggableTypes().contains(textOf(asset, "EquipmentType"));
}

} // namespace AssetOrigin
} // namespace Tavrin
