#include "tools/ops/TrussFaceOps.h"

#include "core/Document.h"
#include "scene/data/SchemaPreset.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/ChordSnap.h"
#include "tools/ops/RigMemberCache.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin::Ops {

namespace {

double planDistanceToPolyline(const QPointF &p, const std::vector<glm::dvec3> &line)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const QPointF a(line[i].x, line[i].y);
        const QPointF d(line[i + 1].x - a.x(), line[i + 1].y - a.y());
        const double squared = d.x() * d.x() + d.y() * d.y();
        double t = 0.0;
        if (squared >= 1e-18) {
            t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / squared, 0.0, 1.0);
        }
        best = std::min(best, std::hypot(p.x() - a.x() - t * d.x(), p.y() - a.y() - t * d.y()));
    }
    return best;
}

bool usableLine(const std::vector<glm::dvec3> &line)
{
    return line.size() > 2 ||
           (line.size() == 2 && std::hypot(line[1].x - line[0].x, line[1].y - line[0].y) >= 1.0);
}

bool accessoryWithoutFreeFace(Document *document, const RigMemberObject *member)
{
    return member->isAccessory() && freeConnectionFacesInSpan(document, member->id()).empty();
}

double rayPointDistance(const glm::dvec3 &o, const glm::dvec3 &u, const glm::dvec3 &p,
                        double *along)
{
    const double t = std::max(0.0, glm::dot(p - o, u));
    if (along) {
        *along = t;
    }
    return glm::length(o + t * u - p);
}

// Closest approach of the ray o + t u (t >= 0) and the segment a..b.
double raySegmentDistance(const glm::dvec3 &o, const glm::dvec3 &u, const glm::dvec3 &a,
                          const glm::dvec3 &b, double *along)
{
    const glm::dvec3 d = b - a;
    const double e = glm::dot(d, d);
    if (e < 1e-18) {
        return rayPointDistance(o, u, a, along);
    }
    const double f = glm::dot(u, d);
    const double g = glm::dot(u, o - a);
    const double k = glm::dot(d, o - a);
    const double denominator = e - f * f;
    double h = denominator > e * 1e-9 ? std::clamp((k - f * g) / denominator, 0.0, 1.0)
                                      : std::clamp(k / e, 0.0, 1.0);
    double j = f * h - g;
    if (j < 0.0) {
        j = 0.0;
        h = std::clamp(k / e, 0.0, 1.0);
    }
    if (along) {
        *along = j;
    }
    return glm::length(a + h * d - (o + j * u));
}

// The faces of the winning member's span tried against the piece points: the best joinable
// face, and the nearest refusal's text.
template <class Better>
std::optional<ConnectionFace>
chooseFace(Document *document, const std::vector<ConnectionFace> &faces,
           const QList<TrussConnectionPoint> *pieceFaces, QString *errorText, Better better)
{
    std::optional<ConnectionFace> best;
    std::optional<ConnectionFace> refused;
    QString refusal;
    for (const ConnectionFace &face : faces) {
        if (!pieceFaces || pieceFaces->isEmpty()) {
            if (!best || better(face, *best)) {
                best = face;
            }
            continue;
        }
        if ((best && !better(face, *best)) && (refused && !better(face, *refused))) {
            continue;
        }
        QString text;
        const int joins = pieceJoinFace(
            *pieceFaces, RigMemberObject::connectionPointOf(document, face), 0, &text);
        if (joins < 0) {
            if (!refused || better(face, *refused)) {
                refused = face;
                refusal = text;
            }
        } else if (!best || better(face, *best)) {
            best = face;
        }
    }
    if (!best && errorText) {
        *errorText = refusal;
    }
    return best;
}

} // namespace

QList<TrussConnectionPoint> presetConnectionPoints(const SchemaPreset &preset)
{
    return parseTrussConnectionPoints(preset.values.value(QStringLiteral("connectionPoints")));
}

int pieceJoinFace(const QList<TrussConnectionPoint> &points, const TrussConnectionPoint &target,
                  int preferred, QString *errorText)
{
    const int faces = std::max(int(points.size()), 2);
    const int first = std::clamp(preferred, 0, faces - 1);
    int coupled = -1;
    QString firstRefusal;
    for (int step = 0; step < faces; ++step) {
        const int face = (first + step) % faces;
        const TrussJoin join = resolveTrussJoin(trussPointAt(points, face), target);
        if (join.kind == TrussJoin::Direct) {
            return face;
        }
        if (join.kind == TrussJoin::ViaCoupler && coupled < 0) {
            coupled = face;
        }
        if (step == 0 && join.kind == TrussJoin::Refused) {
            firstRefusal = join.message;
        }
    }
    if (coupled < 0 && errorText) {
        *errorText = firstRefusal;
    }
    return coupled;
}

std::optional<ConnectionFace> findTrussSnapFace(Document *document, const QPointF &point,
                                                RigMemberCache &cache,
                                                const QList<TrussConnectionPoint> *pieceFaces,
                                                QString *errorText)
{
    if (!document) {
        return std::nullopt;
    }
    RigMemberObject *winner = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (RigMemberObject *member : cache.members(document)) {
        if (member->kind() == RigMemberObject::Pipe) {
            continue;
        }
        const std::vector<glm::dvec3> line = member->centreLineWorld();
        if (!usableLine(line)) {
            continue;
        }
        const double distance = planDistanceToPolyline(point, line);
        if (distance < member->memberWidth() / 2.0 + 5000.0 && distance < nearest &&
            !accessoryWithoutFreeFace(document, member)) {
            nearest = distance;
            winner = member;
        }
    }
    if (!winner) {
        return std::nullopt;
    }
    auto planDistance = [&point](const ConnectionFace &face) {
        return std::hypot(face.position.x - point.x(), face.position.y - point.y());
    };
    return chooseFace(document, freeConnectionFacesInSpan(document, winner->id()), pieceFaces,
                      errorText, [&](const ConnectionFace &a, const ConnectionFace &b) {
                          return planDistance(a) < planDistance(b);
                      });
}

std::optional<ConnectionFace>
findTrussSnapFaceAlongRay(Document *document, const glm::dvec3 &origin, const glm::dvec3 &direction,
                          double pickScale, RigMemberCache &cache,
                          const QList<TrussConnectionPoint> *pieceFaces, QString *errorText,
                          const std::optional<UniqueId> &excluded)
{
    const double length = glm::length(direction);
    if (!document || !(length >= 1e-12)) {
        return std::nullopt;
    }
    const glm::dvec3 u = direction / length;
    RigMemberObject *winner = nullptr;
    double bestScore = 1.0;
    double bestAlong = std::numeric_limits<double>::infinity();
    for (RigMemberObject *member : cache.members(document)) {
        if (member->kind() == RigMemberObject::Pipe || (excluded && member->id() == *excluded)) {
            continue;
        }
        const double radius = std::max(12.0 * pickScale, 5000.0) + member->memberWidth() / 2.0;
        const std::vector<glm::dvec3> line = member->centreLineWorld();
        double score = std::numeric_limits<double>::infinity();
        double along = 0.0;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            double t = 0.0;
            const double distance = raySegmentDistance(origin, u, line[i], line[i + 1], &t);
            if (distance >= radius) {
                continue;
            }
            const double normalised = distance / radius;
            if (normalised < score - 1e-9 || (std::abs(normalised - score) <= 1e-9 && t < along)) {
                score = normalised;
                along = t;
            }
        }
        const bool better =
            score < bestScore - 1e-9 || (std::abs(score - bestScore) <= 1e-9 && along < bestAlong);
        if (score < 1.0 && better && !accessoryWithoutFreeFace(document, member)) {
            winner = member;
            bestScore = score;
            bestAlong = along;
        }
    }
    if (!winner) {
        return std::nullopt;
    }
    return chooseFace(document, freeConnectionFacesInSpan(document, winner->id()), pieceFaces,
                      errorText, [&](const ConnectionFace &a, const ConnectionFace &b) {
                          double alongA = 0.0;
                          double alongB = 0.0;
                          const double da = rayPointDistance(origin, u, a.position, &alongA);
                          const double db = rayPointDistance(origin, u, b.position, &alongB);
                          return da < db - 1.0 || (std::abs(da - db) <= 1.0 && alongA < alongB);
                      });
}

MemberEndSnap resolveMemberEnd(Document *document, const QPointF &point, RigMemberCache &cache)
{
    MemberEndSnap result;
    result.point = point;
    if (!document) {
        return result;
    }
    const std::optional<ConnectionFace> face = findTrussSnapFace(document, point, cache);
    const std::optional<ChordSnap> chord = findChordSnap(point, document, cache, 0);
    auto distanceTo = [&point](const QPointF &other) {
        return std::hypot(other.x() - point.x(), other.y() - point.y());
    };
    const bool useFace =
        face && (!chord || distanceTo(QPointF(face->position.x, face->position.y)) <=
                               distanceTo(chord->point));
    if (useFace) {
        result.point = QPointF(face->position.x, face->position.y);
        result.face = face;
        return result;
    }
    if (!chord) {
        return result;
    }
    result.point = chord->point;
    result.onChord = true;
    result.chordZ = chord->height;
    const QPointF along = chord->planEnd - chord->planStart;
    const double length = std::hypot(along.x(), along.y());
    if (length >= 1e-9 && !chord->outline.isEmpty()) {
        const QPointF n(-along.y() / length, along.x() / length);
        QPointF centre;
        for (const QPointF &corner : chord->outline) {
            centre += corner;
        }
        centre /= double(chord->outline.size());
        const double side =
            n.x() * (chord->point.x() - centre.x()) + n.y() * (chord->point.y() - centre.y());
        if (std::abs(side) > 1e-6) {
            result.point += (side > 0.0 ? 1.0 : -1.0) * chord->chordRadius * n;
        }
    }
    return result;
}

QString shownRefusal(const QString &text)
{
    if (text.isEmpty()) {
        return text;
    }
    return QCoreApplication::translate("Tavrin::RiggingOps", text.toUtf8().constData());
}

} // namespace Tavrin::Ops
