#include "tools/ops/TrussPlacementOps.h"

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/Document.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/assets/EquipmentAssetDerived.h"
#include "scene/data/EquipmentObjectTypes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SchemaPreset.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/OperationTransaction.h"
#include "tools/ops/ToolDefaults.h"
#include "tools/ops/TrussFaceOps.h"
#include "tools/ops/TrussOverlapConnections.h"

#include <QJsonValue>

#include <cmath>

namespace Tavrin::Ops {

namespace {

constexpr double kPi = 3.141592653589793;
const QString kStraightTruss = QStringLiteral("Straight Truss");

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

void setSchemaFloat(EquipmentObject *plan, const QString &key, double value)
{
    if (auto *attribute = dynamic_cast<AttributeFloat *>(plan->attributeByName(key))) {
        attribute->setValue(value);
    }
}

void setSchemaBool(EquipmentObject *plan, const QString &key, bool value)
{
    if (auto *attribute = dynamic_cast<AttributeBool *>(plan->attributeByName(key))) {
        attribute->setValue(value);
    }
}

// The plan equipment of a new piece: typed, labelled, given its type's schema and the preset's
// values. Null (a refusal) when the type cannot be had or a required key is missing.
EquipmentObject *createPiece(Document *document, OperationTransaction &transaction,
                             const QString &typeName, const SchemaPreset *preset,
                             const QStringList &requiredKeys)
{
    ObjectType *type = ensureEquipmentObjectType(document, typeName);
    if (!type) {
        return nullptr;
    }
    auto *plan = document->addObject<EquipmentObject>(nullptr, type);
    transaction.created(plan);
    plan->label().setValue(preset && !preset->name.isEmpty() ? preset->name : typeName);
    plan->applySchema(type->attributeDefinitions());
    for (const QString &key : requiredKeys) {
        if (!plan->attributeByName(key)) {
            return nullptr;
        }
    }
    if (preset) {
        preset->applyTo(plan);
    }
    return plan;
}

// The member around the plan, with derived values and its style; null is a refusal.
RigMemberObject *wrapPiece(Document *document, OperationTransaction &transaction,
                           EquipmentObject *plan, const SchemaPreset *preset,
                           const glm::dvec3 &location, double planRotation)
{
    setSchemaBool(plan, QStringLiteral("isGeneric"), true);
    RigMemberObject *member = RigMemberObject::wrapGeneric(document, plan, location, planRotation);
    if (!member) {
        return nullptr;
    }
    transaction.created(member);
    EquipmentAsset::normalizeDerivedValues(plan);
    if (preset && !preset->id.isEmpty()) {
        EquipmentAsset::bindFromStyle(plan, preset->id,
                                      preset->name.isEmpty() ? preset->type : preset->name);
    } else {
        EquipmentAsset::fillDerivedDefaults(plan);
    }
    return member;
}

bool hasExplicitPoint(const QList<TrussConnectionPoint> &points)
{
    for (const TrussConnectionPoint &point : points) {
        if (point.hasPose) {
            return true;
        }
    }
    return false;
}

void joinFace(Document *document, RigMemberObject *member, int face, const ConnectionFace &target)
{
    auto *other = qobject_cast<RigMemberObject *>(document->findObject(target.memberId));
    if (!other) {
        return;
    }
    const TrussJoin join = RigMemberObject::joinResolution(member, face, other, target.faceIndex);
    if (join.kind != TrussJoin::Refused) {
        RigMemberObject::connect(member, face, other, target.faceIndex, join.coupler);
    }
}

// Moves the member so its face lies on the point (when more than 1e-6 off).
void seatFace(RigMemberObject *member, int face, const glm::dvec3 &point)
{
    const std::vector<ConnectionFace> faces = member->connectionFaces();
    if (face < 0 || face >= int(faces.size())) {
        return;
    }
    const glm::dvec3 shift = point - faces[size_t(face)].position;
    if (glm::length(shift) > 1e-6) {
        member->location().setValue(member->location().value() + shift);
        member->regenerateMesh();
    }
}

double presetLength(const SchemaPreset &preset, double given)
{
    if (given > 0.0) {
        return given;
    }
    return preset.number(QStringLiteral("length"), 20000.0);
}

} // namespace

SchemaPreset TrussProfile::toPreset() const
{
    static const char *const names[] = {"Square",   "Triangular", "Flat",
                                        "Circular", "Ladder",     "Single Tube"};
    SchemaPreset preset;
    preset.type = kStraightTruss;
    preset.name = name;
    preset.values.insert(QStringLiteral("crossSectionShape"),
                         QLatin1String(shape >= 1 && shape <= 5 ? names[shape] : names[0]));
    preset.values.insert(QStringLiteral("width"), width);
    preset.values.insert(QStringLiteral("height"), height);
    preset.values.insert(QStringLiteral("chordDiameter"), chordDiameter);
    preset.values.insert(QStringLiteral("length"), length);
    return preset;
}

RigMemberObject *placeTruss(Document *document, const SchemaPreset &preset, double length,
                            const std::optional<ConnectionFace> &target, const QPointF &point,
                            double z, bool overlapConnections, double rotation, QString *errorText)
{
    if (!document || !std::isfinite(length) || !finite(point) || !std::isfinite(z) ||
        !std::isfinite(rotation)) {
        return nullptr;
    }
    const QList<TrussConnectionPoint> points = presetConnectionPoints(preset);
    length = presetLength(preset, length);
    if (hasExplicitPoint(points) && preset.values.value(QStringLiteral("length")).isDouble()) {
        length = preset.values.value(QStringLiteral("length")).toDouble();
    }
    glm::dvec3 centre(point.x(), point.y(), z);
    double planRotation = rotation;
    int joining = -1;
    bool tilted = false;
    glm::dvec3 along(0.0);
    if (target) {
        joining = pieceJoinFace(points, RigMemberObject::connectionPointOf(document, *target), 0,
                                errorText);
        if (joining < 0) {
            return nullptr;
        }
        const glm::dvec3 p = target->position;
        const glm::dvec3 n = target->normal;
        planRotation = std::atan2(n.y, n.x) + (joining == 1 ? kPi : 0.0);
        centre = {p.x + n.x * length / 2.0, p.y + n.y * length / 2.0, p.z};
        if (std::abs(n.z) > 1e-6) {
            tilted = true;
            centre.z = p.z + n.z * length / 2.0;
            along = joining == 1 ? -n : n;
            planRotation = 0.0;
        }
    }
    OperationTransaction transaction(document, QStringLiteral("Insert Truss"));
    EquipmentObject *plan = createPiece(document, transaction, kStraightTruss, &preset,
                                        {QStringLiteral("length"), QStringLiteral("width")});
    if (!plan) {
        transaction.refuse();
        return nullptr;
    }
    setSchemaFloat(plan, QStringLiteral("length"), length);
    RigMemberObject *member = wrapPiece(document, transaction, plan, &preset, centre, planRotation);
    if (!member) {
        transaction.refuse();
        return nullptr;
    }
    if (tilted) {
        member->rotation().setValue(RigMemberObject::alongRotation(along, rotation));
    }
    if (target) {
        if (hasExplicitPoint(points)) {
            seatFace(member, joining, target->position);
        }
        joinFace(document, member, joining, *target);
    }
    if (overlapConnections) {
        createTrussOverlapConnections(member, document);
    }
    transaction.commit();
    return member;
}

RigMemberObject *placeTrussVertical(Document *document, const SchemaPreset &preset, double length,
                                    const QPointF &point, double baseHeight, double rotation,
                                    bool overlapConnections)
{
    if (!document || !std::isfinite(length) || !finite(point) || !std::isfinite(baseHeight) ||
        !std::isfinite(rotation)) {
        return nullptr;
    }
    length = presetLength(preset, length);
    OperationTransaction transaction(document, QStringLiteral("Insert Truss"));
    EquipmentObject *plan = createPiece(document, transaction, kStraightTruss, &preset, {});
    if (!plan) {
        transaction.refuse();
        return nullptr;
    }
    setSchemaFloat(plan, QStringLiteral("length"), length);
    RigMemberObject *member = wrapPiece(document, transaction, plan, &preset,
                                        {point.x(), point.y(), baseHeight + length / 2.0}, 0.0);
    if (!member) {
        transaction.refuse();
        return nullptr;
    }
    member->rotation().setValue({rotation, -kPi / 2.0, 0.0});
    if (overlapConnections) {
        createTrussOverlapConnections(member, document);
    }
    transaction.commit();
    return member;
}

RigMemberObject *placeTrussBetween(Document *document, const SchemaPreset *preset,
                                   const QPointF &start, const QPointF &end, double height,
                                   const std::optional<ConnectionFace> &startFace,
                                   const std::optional<ConnectionFace> &endFace,
                                   bool overlapConnections,
                                   const std::optional<double> &startChordZ,
                                   const std::optional<double> &endChordZ, QString *errorText)
{
    if (!document || !finite(start) || !finite(end) || !std::isfinite(height) ||
        (startChordZ && !std::isfinite(*startChordZ)) ||
        (endChordZ && !std::isfinite(*endChordZ))) {
        return nullptr;
    }
    const double span = std::hypot(end.x() - start.x(), end.y() - start.y());
    if (span < 1.0) {
        return nullptr;
    }
    const QList<TrussConnectionPoint> points =
        preset ? presetConnectionPoints(*preset) : QList<TrussConnectionPoint>();
    bool reversed = false;
    if (!points.isEmpty() && (startFace || endFace)) {
        struct Test
        {
            bool refused = false;
            QString message;
            int couplers = 0;
        };
        auto test = [&](int atStart, int atEnd) {
            Test result;
            const std::pair<int, const std::optional<ConnectionFace> *> ends[] = {
                {atStart, &startFace}, {atEnd, &endFace}};
            for (const auto &[piece, face] : ends) {
                if (!*face || result.refused) {
                    continue;
                }
                const TrussJoin join =
                    resolveTrussJoin(trussPointAt(points, piece),
                                     RigMemberObject::connectionPointOf(document, **face));
                if (join.kind == TrussJoin::Refused) {
                    result.refused = true;
                    result.message = join.message;
                } else if (join.kind == TrussJoin::ViaCoupler) {
                    ++result.couplers;
                }
            }
            return result;
        };
        const Test forward = test(0, 1);
        const Test backward = test(1, 0);
        if (forward.refused) {
            if (backward.refused) {
                if (errorText) {
                    *errorText = forward.message;
                }
                return nullptr;
            }
            reversed = true;
        } else {
            reversed = !backward.refused && backward.couplers < forward.couplers;
        }
    }
    OperationTransaction transaction(document, QStringLiteral("Place Straight Truss"));
    EquipmentObject *plan = createPiece(document, transaction, kStraightTruss, preset, {});
    if (!plan) {
        transaction.refuse();
        return nullptr;
    }
    const bool explicitPoints = hasExplicitPoint(points);
    if (!explicitPoints) {
        setSchemaFloat(plan, QStringLiteral("length"), span);
    }
    applyToolDefaults(plan, false);
    const QPointF middle = (start + end) / 2.0;
    const double planRotation =
        std::atan2(end.y() - start.y(), end.x() - start.x()) + (reversed ? kPi : 0.0);
    RigMemberObject *member = wrapPiece(document, transaction, plan, preset,
                                        {middle.x(), middle.y(), height}, planRotation);
    if (!member) {
        transaction.refuse();
        return nullptr;
    }
    // The bottom chords sit at a host chord's height.
    double bottomOffset = 0.0;
    const std::vector<RigMemberObject::AttachmentChord> bottom =
        member->attachmentChordsWorld(RigMemberObject::BottomChords);
    if (!bottom.empty()) {
        bottomOffset = bottom.front().vertical;
    }
    double h = height;
    if (startFace) {
        h = startFace->position.z;
    } else if (startChordZ) {
        h = *startChordZ - bottomOffset;
    } else if (endFace) {
        h = endFace->position.z;
    } else if (endChordZ) {
        h = *endChordZ - bottomOffset;
    }
    if (h != height) {
        member->location().setValue({middle.x(), middle.y(), h});
    }
    const int startSide = reversed ? 1 : 0;
    const int endSide = reversed ? 0 : 1;
    if (explicitPoints) {
        seatFace(member, startSide,
                 startFace ? startFace->position : glm::dvec3(start.x(), start.y(), h));
    }
    auto within = [&](int face, const ConnectionFace &target) {
        if (!explicitPoints) {
            return true;
        }
        const std::vector<ConnectionFace> faces = member->connectionFaces();
        return face < int(faces.size()) &&
               glm::length(faces[size_t(face)].position - target.position) <= 10.0;
    };
    if (startFace && within(startSide, *startFace)) {
        joinFace(document, member, startSide, *startFace);
    }
    if (endFace && within(endSide, *endFace)) {
        joinFace(document, member, endSide, *endFace);
    }
    if (overlapConnections) {
        createTrussOverlapConnections(member, document);
    }
    transaction.commit();
    return member;
}

void createArcEndConnections(RigMemberObject *member, Document *document)
{
    if (!member || !document) {
        return;
    }
    for (const ConnectionFace &face : member->connectionFaces()) {
        if (!face.free) {
            continue;
        }
        bool joined = false;
        for (const auto &owned : document->objects()) {
            auto *other = qobject_cast<RigMemberObject *>(owned.get());
            if (!other || other == member) {
                continue;
            }
            for (const ConnectionFace &candidate : other->connectionFaces()) {
                if (!candidate.free || glm::length(candidate.position - face.position) > 10.0 ||
                    glm::dot(candidate.normal, face.normal) > -0.999) {
                    continue;
                }
                const TrussJoin join = RigMemberObject::joinResolution(member, face.faceIndex,
                                                                       other, candidate.faceIndex);
                if (join.kind == TrussJoin::Refused) {
                    continue;
                }
                RigMemberObject::connect(member, face.faceIndex, other, candidate.faceIndex,
                                         join.coupler);
                joined = true;
                break;
            }
            if (joined) {
                break;
            }
        }
    }
}

} // namespace Tavrin::Ops
