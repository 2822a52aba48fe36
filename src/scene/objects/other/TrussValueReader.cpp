#include "scene/objects/other/TrussValueReader.h"

#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/DocumentObject.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

// Present, finite and above the unset threshold.
std::optional<double> validNumber(const TrussValueReader &reader, const QString &key)
{
    const std::optional<double> value = reader.number(key);
    if (value && std::isfinite(*value) && *value > 1e-9) {
        return value;
    }
    return std::nullopt;
}

glm::dvec3 positiveTriple(const std::vector<double> &list)
{
    glm::dvec3 result(0.0);
    for (int k = 0; k < 3 && k < int(list.size()); ++k) {
        if (std::isfinite(list[k]) && list[k] > 0.0) {
            result[k] = list[k];
        }
    }
    return result;
}

bool startsWith(const TrussValueReader &reader, const char *key, const char *prefix)
{
    return reader.text(QLatin1String(key)).startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

void readBracing(const TrussValueReader &reader, RigMesh::Bracing &bracing)
{
    bracing.bracesPerMetre = validNumber(reader, QStringLiteral("bracesPerMetre")).value_or(2.0);
    bracing.pattern = RigMesh::bracePatternFromName(reader.text(QStringLiteral("bracePattern")));
    bracing.angle = validNumber(reader, QStringLiteral("braceAngle")).value_or(0.0);
    bracing.chordInset = validNumber(reader, QStringLiteral("chordInset")).value_or(0.0);
    bracing.braceDiameter = validNumber(reader, QStringLiteral("braceDiameter")).value_or(0.0);
}

double lengthOr(double value, double fallback)
{
    return std::isfinite(value) && value > 1e-9 ? value : fallback;
}

void readHinge(const TrussValueReader &reader, RigMesh::JunctionSpec &spec, double legLength)
{
    const bool horizontal = reader.text(QStringLiteral("hingeAxis"))
                                .compare(QLatin1String("Horizontal"), Qt::CaseInsensitive) == 0;
    const double angle = trussHingeAngle(reader);
    if (startsWith(reader, "hingeStyle", "Book")) {
        RigMesh::poseBookHinge(spec, angle, horizontal);
        return;
    }
    const std::vector<double> lengths = reader.numbers(QStringLiteral("hingeLengths"));
    double a = legLength;
    double b = legLength;
    if (!lengths.empty()) {
        a = lengthOr(lengths[0], legLength);
        b = lengthOr(lengths.size() > 1 ? lengths[1] : lengths[0], legLength);
    }
    spec.hingeAxis = horizontal ? glm::dvec3(0.0, 1.0, 0.0) : glm::dvec3(0.0, 0.0, 1.0);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    RigMesh::JunctionLeg first;
    first.direction = {-1.0, 0.0, 0.0};
    first.sideHint = {0.0, -1.0, 0.0};
    first.length = a;
    RigMesh::JunctionLeg second;
    second.length = b;
    if (horizontal) {
        second.direction = {c, 0.0, s};
        second.sideHint = {0.0, 1.0, 0.0};
    } else {
        second.direction = {c, -s, 0.0};
        second.sideHint = {s, c, 0.0};
    }
    spec.legs = {first, second};
    spec.hinge = true;
}

void readNode(const TrussValueReader &reader, RigMesh::JunctionSpec &spec, double legLength)
{
    std::vector<glm::dvec3> directions =
        RigMesh::junctionDirectionsFromText(reader.text(QStringLiteral("legDirections")));
    if (directions.empty()) {
        const double count = validNumber(reader, QStringLiteral("nodeCount")).value_or(2.0);
        const double angle = validNumber(reader, QStringLiteral("angle")).value_or(M_PI / 2.0);
        // Rounded and clamped as a double: a stored count of 1e300 must not overflow an int.
        const double legs = std::clamp(std::round(count), 2.0, double(RigMesh::MaxJunctionLegs));
        directions = RigMesh::junctionDirectionsFromCount(int(legs), angle);
    }
    spec.nodeStyle = startsWith(reader, "cornerStyle", "Box") ? RigMesh::BoxCorner
                                                               : RigMesh::Welded;
    const std::vector<double> block = reader.numbers(QStringLiteral("blockSize"));
    if (block.size() == 1) {
        spec.blockSize = glm::dvec3(block[0]);
    } else if (block.size() >= 3) {
        spec.blockSize = {block[0], block[1], block[2]};
    }
    const std::vector<double> lengths = reader.numbers(QStringLiteral("nodeLengths"));
    const double fallback = spec.nodeStyle == RigMesh::BoxCorner
                                ? validNumber(reader, QStringLiteral("legLength")).value_or(0.0)
                                : legLength;
    for (size_t i = 0; i < directions.size(); ++i) {
        RigMesh::JunctionLeg leg;
        leg.direction = directions[i];
        leg.length = lengths.empty() ? fallback
                                     : lengthOr(lengths[std::min(i, lengths.size() - 1)], fallback);
        spec.legs.push_back(leg);
    }
    if (RigMesh::junctionIsBlockNode(spec)) {
        for (int i = 0; i < int(spec.legs.size()); ++i) {
            RigMesh::JunctionLeg &leg = spec.legs[size_t(i)];
            leg.length = std::max(leg.length, RigMesh::junctionBlockOffset(spec, i));
        }
    }
}

} // namespace

double trussHingeMaxAngle(const TrussValueReader &reader)
{
    const double maximum =
        validNumber(reader, QStringLiteral("maxHingeAngle")).value_or(2.356194490192345);
    return std::min(maximum, 2.827433388230814);
}

double trussHingeAngle(const TrussValueReader &reader)
{
    const double maximum = trussHingeMaxAngle(reader);
    const std::optional<double> angle = reader.number(QStringLiteral("hingeAngle"));
    const double value = angle && std::isfinite(*angle) ? *angle : 0.0;
    return std::clamp(value, -maximum, maximum);
}

RigMesh::JunctionSpec trussJunctionSpecFrom(const TrussValueReader &reader, bool hinge)
{
    RigMesh::JunctionSpec spec;
    spec.shape = RigMesh::shapeFromName(reader.text(QStringLiteral("crossSectionShape")));
    spec.width = validNumber(reader, QStringLiteral("width")).value_or(3000.0);
    spec.height = validNumber(reader, QStringLiteral("height")).value_or(3000.0);
    spec.chordDiameter = validNumber(reader, QStringLiteral("chordDiameter")).value_or(500.0);
    readBracing(reader, spec.bracing);
    const double legLength = validNumber(reader, QStringLiteral("legLength")).value_or(5000.0);
    if (hinge) {
        readHinge(reader, spec, legLength);
    } else {
        readNode(reader, spec, legLength);
    }
    return spec;
}

TrussValueReader trussJunctionReaderFor(const DocumentObject *object)
{
    TrussValueReader reader;
    reader.number = [object](const QString &key) -> std::optional<double> {
        const Attribute *attribute = object->attributeByName(key);
        if (const auto *f = dynamic_cast<const AttributeFloat *>(attribute)) {
            return f->value();
        }
        if (const auto *i = dynamic_cast<const AttributeInt *>(attribute)) {
            return double(i->value());
        }
        return std::nullopt;
    };
    reader.text = [object](const QString &key) {
        const auto *s = dynamic_cast<const AttributeString *>(object->attributeByName(key));
        return s ? s->value() : QString();
    };
    reader.numbers = [object](const QString &key) {
        const auto *list = dynamic_cast<const AttributeFloatList *>(object->attributeByName(key));
        return list ? list->value() : std::vector<double>();
    };
    return reader;
}

TrussValueReader trussJunctionReaderFor(const QJsonObject &values)
{
    TrussValueReader reader;
    reader.number = [values](const QString &key) -> std::optional<double> {
        const QJsonValue value = values.value(key);
        if (value.isDouble()) {
            return value.toDouble();
        }
        return std::nullopt;
    };
    reader.text = [values](const QString &key) { return values.value(key).toString(); };
    reader.numbers = [values](const QString &key) {
        std::vector<double> result;
        for (const QJsonValue &element : values.value(key).toArray()) {
            if (element.isDouble()) {
                result.push_back(element.toDouble());
            }
        }
        return result;
    };
    return reader;
}

RigMesh::AccessorySpec trussAccessorySpecFrom(const TrussValueReader &reader)
{
    RigMesh::AccessorySpec accessory;
    accessory.kind =
        int(RigMesh::accessoryKindFromName(reader.text(QStringLiteral("accessoryKind"))));
    accessory.shape = RigMesh::shapeFromName(reader.text(QStringLiteral("crossSectionShape")));
    accessory.width = validNumber(reader, QStringLiteral("width")).value_or(3000.0);
    accessory.height = validNumber(reader, QStringLiteral("height")).value_or(3000.0);
    accessory.chordDiameter = validNumber(reader, QStringLiteral("chordDiameter")).value_or(500.0);
    accessory.bodyLength = validNumber(reader, QStringLiteral("bodyLength")).value_or(0.0);
    accessory.plateSize = positiveTriple(reader.numbers(QStringLiteral("plateSize")));
    accessory.overallDimensions =
        positiveTriple(reader.numbers(QStringLiteral("overallDimensions")));
    const std::optional<double> ways = reader.number(QStringLiteral("ways"));
    // std::round takes halves away from zero, which is what a way count of 2.5 should give.
    accessory.ways =
        ways && std::isfinite(*ways) && *ways >= 0.0 ? int(std::round(std::min(*ways, 1e9))) : -1;
    return accessory;
}

} // namespace Tavrin
