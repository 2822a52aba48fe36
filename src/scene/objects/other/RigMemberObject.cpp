#include "scene/objects/other/RigMemberObject.h"

#include "scene/objects/other/TrussConnectionPoint.h"

#include "core/Document.h"
#include "scene/data/Capabilities.h"
#include "scene/data/EquipmentObjectTypes.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/TrussValueReader.h"

#include <QJsonValue>
#include <QSet>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

QString faceConnectionName(int face)
{
    if (face == 0) {
        return QStringLiteral("StartConnection");
    }
    if (face == 1) {
        return QStringLiteral("EndConnection");
    }
    return QStringLiteral("Face%1Connection").arg(face);
}

QString faceCouplerName(int face)
{
    return QStringLiteral("Face%1Coupler").arg(face);
}

const std::shared_ptr<const std::vector<glm::dvec3>> &emptySoup()
{
    static const auto empty = std::make_shared<const std::vector<glm::dvec3>>();
    return empty;
}

DocumentObject *resolved(const AttributeLink &link, const Document *document)
{
    if (DocumentObject *target = link.target()) {
        return target;
    }
    if (document && !link.targetId().isNull()) {
        return document->findObject(link.targetId());
    }
    return nullptr;
}

double planNumber(const EquipmentObject *plan, const QString &key, double fallback)
{
    if (!plan) {
        return fallback;
    }
    const std::optional<double> value = trussJunctionReaderFor(plan).number(key);
    return value && std::isfinite(*value) ? *value : fallback;
}

} // namespace

RigMemberObject *RigMemberObject::wrapGeneric(Document *document, EquipmentObject *equipment,
                                              const glm::dvec3 &location, double planRotation)
{
    if (!document || !equipment) {
        return nullptr;
    }
    if (equipment->objectType().targetId().isNull()) {
        ObjectType *type = ensureEquipmentObjectType(document, QStringLiteral("Straight Truss"));
        if (!type) {
            return nullptr;
        }
        equipment->objectType().setLink(type);
    }
    auto *member =
        document->addObject<RigMemberObject>(nullptr, resolved(equipment->objectType(), document));
    member->children().addLink(equipment);
    equipment->parentGroup().setLink(member);
    member->object2D().setLink(equipment);
    member->location().setValue(location);
    member->rotation().setValue({0.0, 0.0, planRotation});
    member->regenerateMesh();
    return member;
}

double RigMemberObject::memberLength() const
{
    return planNumber(planEquipment(), QStringLiteral("length"), 20000.0);
}

double RigMemberObject::memberWidth() const
{
    const EquipmentObject *plan = planEquipment();
    if (familyOf(plan) == Pipe) {
        return planNumber(plan, QStringLiteral("diameter"), 483.0);
    }
    return planNumber(plan, QStringLiteral("width"), 3000.0);
}

double RigMemberObject::memberHeight() const
{
    const EquipmentObject *plan = planEquipment();
    if (familyOf(plan) == Pipe) {
        return memberWidth();
    }
    return planNumber(plan, QStringLiteral("height"), memberWidth());
}

std::vector<glm::dvec3> RigMemberObject::centreLineWorld() const
{
    const EquipmentObject *plan = planEquipment();
    const double length = memberLength();
    if ((plan && plan->memberForm() != RigMesh::MemberForm::Straight) || !(length > 1e-9)) {
        return {};
    }
    const glm::dmat4 world = worldMatrix();
    return {glm::dvec3(world * glm::dvec4(-length / 2.0, 0.0, 0.0, 1.0)),
            glm::dvec3(world * glm::dvec4(length / 2.0, 0.0, 0.0, 1.0))};
}

std::vector<RigMemberObject::AttachmentChord> RigMemberObject::attachmentChordsWorld(int side) const
{
    const EquipmentObject *plan = planEquipment();
    const double length = memberLength();
    if ((plan && plan->memberForm() != RigMesh::MemberForm::Straight) || !(length > 1e-9)) {
        return {};
    }
    const glm::dmat4 world = worldMatrix();
    auto chordAt = [&](double lateral, double vertical, double radius) {
        AttachmentChord chord;
        chord.start = glm::dvec3(world * glm::dvec4(-length / 2.0, lateral, vertical, 1.0));
        chord.end = glm::dvec3(world * glm::dvec4(length / 2.0, lateral, vertical, 1.0));
        chord.radius = radius;
        chord.lateral = lateral;
        chord.vertical = vertical;
        return chord;
    };
    if (familyOf(plan) == Pipe) {
        return {chordAt(0.0, 0.0, memberWidth() / 2.0)};
    }
    const int shape = int(RigMesh::shapeFromName(
        plan ? trussJunctionReaderFor(plan).text(QStringLiteral("crossSectionShape")) : QString()));
    const double radius = planNumber(plan, QStringLiteral("chordDiameter"), 480.0) / 2.0;
    const std::vector<RigMesh::ChordPos> layout =
        RigMesh::chordLayout(shape, memberWidth(), memberHeight());
    if (layout.empty()) {
        return {};
    }
    double low = layout.front().y;
    double high = low;
    for (const RigMesh::ChordPos &pos : layout) {
        low = std::min(low, pos.y);
        high = std::max(high, pos.y);
    }
    std::vector<AttachmentChord> all;
    for (const RigMesh::ChordPos &pos : layout) {
        all.push_back(chordAt(pos.x, pos.y, radius));
    }
    if (side == AllChords) {
        return all;
    }
    std::vector<AttachmentChord> chosen;
    if (side == LowerChords) {
        double lowest = 1e300;
        double highest = -1e300;
        for (const AttachmentChord &chord : all) {
            const double mid = (chord.start.z + chord.end.z) / 2.0;
            lowest = std::min(lowest, mid);
            highest = std::max(highest, mid);
        }
        const double band = std::max(0.25 * (highest - lowest), 1.0);
        for (const AttachmentChord &chord : all) {
            if ((chord.start.z + chord.end.z) / 2.0 <= lowest + band) {
                chosen.push_back(chord);
            }
        }
        return chosen;
    }
    const double wanted = side == TopChords ? high : low;
    for (const AttachmentChord &chord : all) {
        if (std::abs(chord.vertical - wanted) <= 1e-6) {
            chosen.push_back(chord);
        }
    }
    return chosen;
}

bool RigMemberObject::isAccessory() const
{
    const EquipmentObject *plan = planEquipment();
    return plan && plan->isTrussAccessory();
}

bool RigMemberObject::isInlineAccessory() const
{
    return isAccessory() && !m_faceConnections[0].targetId().isNull() &&
           !m_faceConnections[1].targetId().isNull();
}

bool RigMemberObject::isJunction() const
{
    const EquipmentObject *plan = planEquipment();
    return plan && plan->isTrussJunction();
}

QList<TrussConnectionPoint> RigMemberObject::storedConnectionPoints() const
{
    const EquipmentObject *plan = planEquipment();
    if (!plan) {
        return {};
    }
    const Attribute *stored = plan->attributeByName(QStringLiteral("connectionPoints"));
    return stored ? parseTrussConnectionPoints(QJsonValue::fromVariant(stored->toVariant()))
                  : QList<TrussConnectionPoint>();
}

std::vector<ConnectionFace> RigMemberObject::connectionFaces() const
{
    const EquipmentObject *plan = planEquipment();
    const double length = memberLength();
    if ((plan && plan->memberForm() != RigMesh::MemberForm::Straight) || !(length > 1e-9)) {
        return {};
    }
    const QList<TrussConnectionPoint> points = storedConnectionPoints();
    const glm::dmat4 world = worldMatrix();
    const glm::dmat3 turn(world);
    std::vector<ConnectionFace> faces;
    for (int index = 0; index < 2; ++index) {
        const TrussConnectionPoint point = trussPointAt(points, index);
        const double side = index == 0 ? -1.0 : 1.0;
        const glm::dvec3 local =
            point.hasPose ? point.position : glm::dvec3(side * length / 2.0, 0, 0);
        const glm::dvec3 outward =
            point.hasPose ? point.outwardDirection() : glm::dvec3(side, 0, 0);
        ConnectionFace face;
        face.memberId = id();
        face.faceIndex = index;
        face.position = glm::dvec3(world * glm::dvec4(local, 1.0));
        face.normal = glm::normalize(turn * outward);
        face.up = glm::normalize(turn * glm::dvec3(0.0, 0.0, 1.0));
        face.width = memberWidth();
        face.height = memberHeight();
        face.free = m_faceConnections[index].targetId().isNull();
        face.coupler = m_faceCouplers[index].value();
        faces.push_back(face);
    }
    return faces;
}

TrussConnectionPoint RigMemberObject::connectionPointOf(Document *document,
                                                        const ConnectionFace &face)
{
    auto *member =
        document ? qobject_cast<RigMemberObject *>(document->findObject(face.memberId)) : nullptr;
    return member ? trussPointAt(member->storedConnectionPoints(), face.faceIndex)
                  : TrussConnectionPoint();
}

TrussJoin RigMemberObject::joinResolution(const RigMemberObject *a, int faceA,
                                          const RigMemberObject *b, int faceB)
{
    if (!a || !b || faceA < 0 || faceB < 0 || faceA >= int(a->connectionFaces().size()) ||
        faceB >= int(b->connectionFaces().size())) {
        TrussJoin refused;
        refused.kind = TrussJoin::Refused;
        return refused;
    }
    return resolveTrussJoin(trussPointAt(a->storedConnectionPoints(), faceA),
                            trussPointAt(b->storedConnectionPoints(), faceB));
}

void RigMemberObject::connect(RigMemberObject *a, int faceA, RigMemberObject *b, int faceB,
                              const TrussCoupler &coupler)
{
    if (!a || !b || !a->faceConnection(faceA) || !b->faceConnection(faceB)) {
        return;
    }
    a->faceConnection(faceA)->setLink(b);
    b->faceConnection(faceB)->setLink(a);
    const QString text = formatTrussCoupler(coupler);
    a->faceCoupler(faceA)->setValue(text);
    b->faceCoupler(faceB)->setValue(text);
}

glm::dvec3 RigMemberObject::alongRotation(const glm::dvec3 &direction, double roll)
{
    const double length = glm::length(direction);
    if (!(length > 1e-12)) {
        return {roll, 0.0, 0.0};
    }
    const glm::dvec3 n = direction / length;
    if (std::abs(n.z) > 0.999999) {
        return {roll, n.z > 0.0 ? -M_PI / 2.0 : M_PI / 2.0, 0.0};
    }
    return {roll, -std::asin(std::clamp(n.z, -1.0, 1.0)), std::atan2(n.y, n.x)};
}

std::vector<ConnectionFace> collectFreeConnectionFaces(Document *document)
{
    std::vector<ConnectionFace> faces;
    if (!document) {
        return faces;
    }
    for (const auto &owned : document->objects()) {
        if (auto *member = qobject_cast<RigMemberObject *>(owned.get())) {
            for (const ConnectionFace &face : member->connectionFaces()) {
                if (face.free) {
                    faces.push_back(face);
                }
            }
        }
    }
    return faces;
}

std::vector<ConnectionFace> freeConnectionFacesInSpan(Document *document, const UniqueId &memberId)
{
    std::vector<ConnectionFace> faces;
    auto *start =
        document ? qobject_cast<RigMemberObject *>(document->findObject(memberId)) : nullptr;
    if (!start) {
        return faces;
    }
    QList<RigMemberObject *> queue{start};
    QSet<const RigMemberObject *> seen{start};
    for (qsizetype i = 0; i < queue.size(); ++i) {
        RigMemberObject *member = queue.at(i);
        for (const ConnectionFace &face : member->connectionFaces()) {
            if (face.free) {
                faces.push_back(face);
            }
        }
        for (int index = 0; index < RigMemberObject::MaxFaces; ++index) {
            auto *next = qobject_cast<RigMemberObject *>(member->faceConnection(index)->target());
            if (next && !seen.contains(next)) {
                seen.insert(next);
                queue.append(next);
            }
        }
    }
    return faces;
}

RigMemberObject::RigMemberObject() : m_braceSoup(emptySoup())
{
    for (int face = 0; face < MaxFaces; ++face) {
        addAttribute(&m_faceConnections[face], faceConnectionName(face));
    }
    for (int face = 0; face < MaxFaces; ++face) {
        addAttribute(&m_faceCouplers[face], faceCouplerName(face));
    }
}

RigMemberObject::~RigMemberObject() = default;

QString RigMemberObject::typeName() const
{
    return QStringLiteral("RigMemberObject");
}

QVariantMap RigMemberObject::attributesToPersistentMap() const
{
    // A joint without a coupler stores no coupler key; a missing key loads as empty.
    QVariantMap map = ComputedGeometryObject::attributesToPersistentMap();
    for (int face = 0; face < MaxFaces; ++face) {
        if (m_faceCouplers[face].value().isEmpty()) {
            map.remove(faceCouplerName(face));
        }
    }
    return map;
}

void RigMemberObject::onReferencedObjectRemoved(DocumentObject *removed)
{
    ComputedGeometryObject::onReferencedObjectRemoved(removed);
    if (!removed) {
        return;
    }
    for (int face = 0; face < MaxFaces; ++face) {
        if (m_faceConnections[face].targetId() == removed->id()) {
            m_faceConnections[face].setLink(nullptr);
            m_faceCouplers[face].setValue(QString());
        }
    }
}

SceneObject *RigMemberObject::duplicate(Document *document)
{
    SceneObject *copy = ComputedGeometryObject::duplicate(document);
    auto *member = qobject_cast<RigMemberObject *>(copy);
    if (!member) {
        return copy;
    }
    // A copy starts unjoined; being new, it needs no undo record for that.
    for (int face = 0; face < MaxFaces; ++face) {
        member->m_faceConnections[face].fromVariant(QString());
        member->m_faceCouplers[face].setValue(QString());
    }
    member->regenerateMesh();
    return member;
}

void RigMemberObject::regenerateMesh()
{
    // The solid comes from the truss generators working on the plan equipment's values; the
    // plan glyph's outline says nothing about it, so the inherited extrusion must not run.
}

UniqueId RigMemberObject::computedGeometryInputId() const
{
    return object2D().targetId();
}

EquipmentObject *RigMemberObject::planEquipment() const
{
    return qobject_cast<EquipmentObject *>(resolved(object2D(), document()));
}

int RigMemberObject::kind() const
{
    return familyOf(planEquipment());
}

int RigMemberObject::familyOf(const EquipmentObject *plan)
{
    if (!plan || plan->memberForm() != RigMesh::MemberForm::Straight) {
        return Truss;
    }
    auto *type = qobject_cast<ObjectType *>(resolved(plan->objectType(), plan->document()));
    const GeneratorKind generator = typeCapabilitiesOf(type).generator;
    if (generator == GeneratorKind::StraightTruss) {
        return Truss;
    }
    if (generator == GeneratorKind::Pipe) {
        return Pipe;
    }
    const QString typeName = type ? type->name().value() : QString();
    if (!typeName.isEmpty()) {
        return typeName.contains(QLatin1String("Truss"), Qt::CaseInsensitive) ? Truss : Pipe;
    }
    // Untyped: a truss section or chord makes a truss, a bare diameter a pipe.
    if (plan->attributeByName(QStringLiteral("crossSectionShape")) ||
        plan->attributeByName(QStringLiteral("chordDiameter"))) {
        return Truss;
    }
    return plan->attributeByName(QStringLiteral("diameter")) ? Pipe : Truss;
}

std::shared_ptr<const std::vector<glm::dvec3>> RigMemberObject::braceSoupLocal() const
{
    return m_braceSoup;
}

void RigMemberObject::setBraceSoupLocal(std::vector<glm::dvec3> soup)
{
    m_braceSoup = soup.empty() ? emptySoup()
                               : std::make_shared<const std::vector<glm::dvec3>>(std::move(soup));
}

AttributeLink *RigMemberObject::faceConnection(int face)
{
    return face >= 0 && face < MaxFaces ? &m_faceConnections[face] : nullptr;
}

const AttributeLink *RigMemberObject::faceConnection(int face) const
{
    return face >= 0 && face < MaxFaces ? &m_faceConnections[face] : nullptr;
}

AttributeString *RigMemberObject::faceCoupler(int face)
{
    return face >= 0 && face < MaxFaces ? &m_faceCouplers[face] : nullptr;
}

const AttributeString *RigMemberObject::faceCoupler(int face) const
{
    return face >= 0 && face < MaxFaces ? &m_faceCouplers[face] : nullptr;
}

QStringList RigMemberObject::jointCouplerLabels() const
{
    QStringList labels;
    for (int face = 0; face < MaxFaces; ++face) {
        const auto *partner =
            qobject_cast<const RigMemberObject *>(resolved(m_faceConnections[face], document()));
        if (!partner || partner->id() < id()) {
            continue;
        }
        const QString label = parseTrussCoupler(m_faceCouplers[face].value()).label();
        if (!label.isEmpty()) {
            labels.append(label);
        }
    }
    return labels;
}

} // namespace Tavrin
