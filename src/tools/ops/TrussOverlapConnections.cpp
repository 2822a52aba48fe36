#include "tools/ops/TrussOverlapConnections.h"

#include "core/Document.h"
#include "scene/data/Connection.h"
#include "scene/objects/other/RigMemberObject.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tavrin {

namespace {

QString pairKey(const UniqueId &a, const UniqueId &b)
{
    QString first = a.toString();
    QString second = b.toString();
    if (second < first) {
        std::swap(first, second);
    }
    return first + QLatin1Char('|') + second;
}

struct Contact
{
    double u = 0.0;
    double s = 0.0;
    double w = 0.0;
};

double project(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double squared = d.x() * d.x() + d.y() * d.y();
    if (squared < 1e-12) {
        return 0.0;
    }
    return std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / squared, 0.0, 1.0);
}

double distance(const QPointF &p, const QPointF &a, const QPointF &b, double t)
{
    const QPointF at = a + t * (b - a);
    return std::hypot(p.x() - at.x(), p.y() - at.y());
}

Contact planContact(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &e)
{
    const QPointF r = b - a;
    const QPointF q = e - c;
    const double cross = r.x() * q.y() - r.y() * q.x();
    if (std::abs(cross) > 1e-12) {
        const QPointF ca = c - a;
        const double u = (ca.x() * q.y() - ca.y() * q.x()) / cross;
        const double s = (ca.x() * r.y() - ca.y() * r.x()) / cross;
        if (u >= 0.0 && u <= 1.0 && s >= 0.0 && s <= 1.0) {
            return {u, s, 0.0};
        }
    }
    double s = project(a, c, e);
    Contact best{0.0, s, distance(a, c, e, s)};
    s = project(b, c, e);
    if (const double d = distance(b, c, e, s); d < best.w) {
        best = {1.0, s, d};
    }
    double u = project(c, a, b);
    if (const double d = distance(c, a, b, u); d < best.w) {
        best = {u, 0.0, d};
    }
    u = project(e, a, b);
    if (const double d = distance(e, a, b, u); d < best.w) {
        best = {u, 1.0, d};
    }
    return best;
}

glm::dvec3 localPlanPoint(const RigMemberObject *member, const QPointF &world)
{
    const Transform3D placement = member->worldTransform();
    const double angle = placement.rotation.z;
    const double dx = world.x() - placement.location.x;
    const double dy = world.y() - placement.location.y;
    const double sx = std::abs(placement.scale.x) > 1e-12 ? placement.scale.x : 1.0;
    const double sy = std::abs(placement.scale.y) > 1e-12 ? placement.scale.y : 1.0;
    return {(std::cos(angle) * dx + std::sin(angle) * dy) / sx,
            (std::cos(angle) * dy - std::sin(angle) * dx) / sy, 0.0};
}

} // namespace

void createTrussOverlapConnections(RigMemberObject *member, Document *document)
{
    if (!member || !document || member->kind() == RigMemberObject::Pipe) {
        return;
    }
    const std::vector<glm::dvec3> line = member->centreLineWorld();
    if (line.size() < 2) {
        return;
    }
    QSet<QString> pairs;
    std::vector<RigMemberObject *> candidates;
    for (const auto &owned : document->objects()) {
        if (auto *connection = qobject_cast<Connection *>(owned.get())) {
            const UniqueId from = connection->fromObject().targetId();
            const UniqueId to = connection->toObject().targetId();
            if (from == member->id() || to == member->id()) {
                pairs.insert(pairKey(from, to));
            }
        } else if (auto *other = qobject_cast<RigMemberObject *>(owned.get())) {
            if (other != member && other->kind() != RigMemberObject::Pipe) {
                candidates.push_back(other);
            }
        }
    }
    const UniqueId startId = member->faceConnection(0)->targetId();
    const UniqueId endId = member->faceConnection(1)->targetId();
    const QPointF a(line[0].x, line[0].y);
    const QPointF b(line[1].x, line[1].y);
    for (RigMemberObject *other : candidates) {
        if (other->id() == startId || other->id() == endId ||
            pairs.contains(pairKey(member->id(), other->id()))) {
            continue;
        }
        const std::vector<glm::dvec3> otherLine = other->centreLineWorld();
        if (otherLine.size() < 2) {
            continue;
        }
        const QPointF c(otherLine[0].x, otherLine[0].y);
        const QPointF e(otherLine[1].x, otherLine[1].y);
        const Contact contact = planContact(a, b, c, e);
        if (contact.w > member->memberWidth() / 2.0 + other->memberWidth() / 2.0 + 500.0) {
            continue;
        }
        const double heightHere = line[0].z + contact.u * (line[1].z - line[0].z);
        const double heightThere = otherLine[0].z + contact.s * (otherLine[1].z - otherLine[0].z);
        if (std::abs(heightHere - heightThere) >
            member->memberHeight() / 2.0 + other->memberHeight() / 2.0 + 2000.0) {
            continue;
        }
        auto *connection =
            static_cast<Connection *>(document->addObject(std::make_unique<Connection>()));
        connection->label().setValue(QStringLiteral("Truss Connection"));
        connection->fromObject().setLink(member);
        connection->toObject().setLink(other);
        connection->connectionType().setValue(QStringLiteral("clamp"));
        connection->fromPoint().setValue(localPlanPoint(member, a + contact.u * (b - a)));
        connection->toPoint().setValue(localPlanPoint(other, c + contact.s * (e - c)));
        pairs.insert(pairKey(member->id(), other->id()));
    }
}

} // namespace Tavrin
