#include "scene/objects/other/RigMemberObject.h"

#include "scene/objects/other/TrussConnectionPoint.h"

#include "core/Document.h"
#include "scene/data/Capabilities.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/EquipmentObject.h"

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

} // namespace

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
