#include "tools/ops/ChordSnap.h"

#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/RigMemberCache.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

using Chord = RigMemberObject::AttachmentChord;

constexpr double kCatch = 1000.0;

QList<QPointF> memberPlanOutline(const RigMemberObject *member)
{
    const std::vector<glm::dvec3> line = member->centreLineWorld();
    if (line.size() < 2) {
        return {};
    }
    const QPointF a(line[0].x, line[0].y);
    const QPointF b(line[1].x, line[1].y);
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1e-9) {
        return {};
    }
    const QPointF n = QPointF(-d.y(), d.x()) / length * (member->memberWidth() / 2.0);
    return {a + n, b + n, b - n, a - n};
}

ChordSnap snapOnChord(const RigMemberObject *member, const Chord &chord, double t)
{
    ChordSnap snap;
    snap.memberId = member->id();
    const glm::dvec3 at = chord.start + t * (chord.end - chord.start);
    snap.point = QPointF(at.x, at.y);
    snap.height = at.z;
    snap.planStart = QPointF(chord.start.x, chord.start.y);
    snap.planEnd = QPointF(chord.end.x, chord.end.y);
    snap.chordStart = chord.start;
    snap.chordEnd = chord.end;
    snap.chordRadius = chord.radius;
    snap.offsetAlong = (t - 0.5) * member->memberLength();
    snap.sectionLateral = chord.lateral;
    snap.sectionVertical = chord.vertical;
    snap.outline = memberPlanOutline(member);
    for (const Chord &each : member->attachmentChordsWorld(RigMemberObject::AllChords)) {
        snap.chordSegments.emplace_back(each.start, each.end);
    }
    return snap;
}

// The running best of one search, with the rules that compare a candidate against it.
class ChordSearch
{
public:
    ChordSearch(const QPointF &point, int side, const std::optional<ChordKeep> &keep)
        : m_point(point), m_side(side), m_keep(keep),
          m_preferHeight(side == RigMemberObject::AllChords ||
                         side == RigMemberObject::LowerChords || keep.has_value())
    {
    }

    void tryChord(const RigMemberObject *member, const Chord &chord, bool keepCandidate,
                  bool verticalKept)
    {
        const double planX = chord.end.x - chord.start.x;
        const double planY = chord.end.y - chord.start.y;
        const double planLength = std::hypot(planX, planY);
        const double rise = chord.end.z - chord.start.z;
        double t = 0.0;
        if (keepCandidate && planLength < 1000.0 && std::abs(rise) > 1e-9) {
            t = std::clamp((m_keep->height - chord.start.z) / rise, 0.0, 1.0);
        } else if (planLength < 1.0) {
            t = chord.start.z <= chord.end.z ? 0.0 : 1.0;
        } else {
            const double squared = planX * planX + planY * planY;
            t = squared < 1e-12 ? 0.0
                                : std::clamp(((m_point.x() - chord.start.x) * planX +
                                              (m_point.y() - chord.start.y) * planY) /
                                                 squared,
                                             0.0, 1.0);
        }
        const double x = chord.start.x + t * planX;
        const double y = chord.start.y + t * planY;
        const double d = std::hypot(m_point.x() - x, m_point.y() - y);
        const double h = chord.start.z + t * rise;
        const double r = chord.radius;
        if (d > r + kCatch) {
            const bool insideStays =
                m_side == RigMemberObject::LowerChords && !(keepCandidate && verticalKept) &&
                d <= std::max(r, member->memberWidth() / 2.0) + kCatch &&
                QPolygonF(memberPlanOutline(member)).containsPoint(m_point, Qt::OddEvenFill);
            if (!insideStays) {
                return;
            }
        }
        if (m_found && !better(d, h, r, keepCandidate)) {
            return;
        }
        m_found = true;
        m_bestKeep = keepCandidate;
        m_bestDistance = d;
        m_bestHeight = h;
        m_bestRadius = r;
        m_result = snapOnChord(member, chord, t);
    }

    std::optional<ChordSnap> result() const { return m_result; }

private:
    bool better(double d, double h, double r, bool keepCandidate) const
    {
        if (!m_preferHeight) {
            return d < m_bestDistance;
        }
        const double band = std::max(std::min(m_bestRadius, r), 1.0);
        if (d < m_bestDistance - band) {
            return true;
        }
        if (d > m_bestDistance + band) {
            return false;
        }
        if (keepCandidate != m_bestKeep) {
            return keepCandidate;
        }
        const double e = keepCandidate ? std::abs(h - m_keep->height) : h;
        const double f = keepCandidate ? std::abs(m_bestHeight - m_keep->height) : m_bestHeight;
        return e < f - 1e-6 || (e <= f + 1e-6 && d < m_bestDistance);
    }

    QPointF m_point;
    int m_side;
    std::optional<ChordKeep> m_keep;
    bool m_preferHeight;
    bool m_found = false;
    bool m_bestKeep = false;
    double m_bestDistance = 0.0;
    double m_bestHeight = 0.0;
    double m_bestRadius = 0.0;
    std::optional<ChordSnap> m_result;
};

void tryKeptMember(ChordSearch &search, const RigMemberObject *kept, const ChordKeep &keep)
{
    const glm::dvec3 axis(kept->worldMatrix()[0]);
    const double axisLength = glm::length(axis);
    const bool vertical = axisLength > 1e-12 && std::abs(axis.z / axisLength) > 0.98;
    if (vertical) {
        for (const Chord &chord : kept->attachmentChordsWorld(RigMemberObject::AllChords)) {
            search.tryChord(kept, chord, true, true);
        }
        return;
    }
    bool sectionFound = false;
    auto sameSection = [&keep](const Chord &chord) {
        return std::abs(chord.lateral - keep.sectionLateral) < 10.0 &&
               std::abs(chord.vertical - keep.sectionVertical) < 10.0;
    };
    for (const Chord &chord : kept->attachmentChordsWorld(RigMemberObject::LowerChords)) {
        sectionFound = sectionFound || sameSection(chord);
        search.tryChord(kept, chord, true, false);
    }
    if (keep.sectionMatch && !sectionFound) {
        for (const Chord &chord : kept->attachmentChordsWorld(RigMemberObject::AllChords)) {
            if (sameSection(chord)) {
                search.tryChord(kept, chord, true, false);
            }
        }
    }
}

} // namespace

std::optional<ChordSnap> findChordSnap(const QPointF &point, Document *document,
                                       RigMemberCache &cache, int side,
                                       const std::optional<ChordKeep> &keep)
{
    if (!document) {
        return std::nullopt;
    }
    PerfStages::Scope timing(PerfStages::ChordSnap);
    ChordSearch search(point, side, keep);
    const RigMemberObject *kept = nullptr;
    if (keep) {
        kept = qobject_cast<RigMemberObject *>(document->findObject(keep->memberId));
        if (kept) {
            tryKeptMember(search, kept, *keep);
        }
    }
    const bool finite = std::isfinite(point.x()) && std::isfinite(point.y());
    if (finite) {
        const RigMemberCache::ChordBatch *batch = cache.chordBatch(document, kCatch, side);
        if (batch && std::abs(point.x() / RigMemberCache::kCellSize) < 2e9 &&
            std::abs(point.y() / RigMemberCache::kCellSize) < 2e9) {
            std::vector<int> indexes = batch->overflow;
            const auto cell = batch->grid.constFind(
                RigMemberCache::cellKey(qint64(std::floor(point.x() / RigMemberCache::kCellSize)),
                                        qint64(std::floor(point.y() / RigMemberCache::kCellSize))));
            if (cell != batch->grid.constEnd()) {
                indexes.insert(indexes.end(), cell->begin(), cell->end());
            }
            std::sort(indexes.begin(), indexes.end());
            for (const int index : indexes) {
                const RigMemberCache::ChordEntry &entry = batch->entries[size_t(index)];
                if (!entry.guard || entry.member == kept || point.x() < entry.minX ||
                    point.x() > entry.maxX || point.y() < entry.minY || point.y() > entry.maxY) {
                    continue;
                }
                search.tryChord(entry.member, entry.chord, false, false);
            }
            return search.result();
        }
    }
    for (RigMemberObject *member : cache.members(document)) {
        if (member == kept) {
            continue;
        }
        PerfStages::count(PerfStages::MemberShape);
        for (const Chord &chord : member->attachmentChordsWorld(side)) {
            search.tryChord(member, chord, false, false);
        }
    }
    return search.result();
}

std::optional<ChordSnap> chordSnapAt(const RigMemberObject *member, double t, int side, int index,
                                     const std::optional<QPointF> &hint)
{
    if (!member) {
        return std::nullopt;
    }
    const std::vector<Chord> chords = member->attachmentChordsWorld(side);
    if (chords.empty()) {
        return std::nullopt;
    }
    t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
    if (index < 0) {
        index = 0;
        if (hint) {
            double best = 1e300;
            for (int i = 0; i < int(chords.size()); ++i) {
                const glm::dvec3 at =
                    chords[size_t(i)].start + t * (chords[size_t(i)].end - chords[size_t(i)].start);
                const double d = std::hypot(at.x - hint->x(), at.y - hint->y());
                if (d < best) {
                    best = d;
                    index = i;
                }
            }
        }
    }
    if (index >= int(chords.size())) {
        return std::nullopt;
    }
    return snapOnChord(member, chords[size_t(index)], t);
}

void attachToChord(SceneObject *object, const ChordSnap &snap, Document *document, bool setHeight,
                   const std::optional<glm::dvec3> &offset)
{
    if (!object || !document ||
        !qobject_cast<RigMemberObject *>(document->findObject(snap.memberId))) {
        return;
    }
    if (setHeight) {
        glm::dvec3 location = object->location().value();
        location.z = snap.height;
        object->location().setValue(location);
    }
    glm::dvec3 local(0.0);
    if (offset) {
        local = *offset;
    } else {
        const QPointF inPlan = object->worldToLocal(snap.point);
        local = {inPlan.x(), inPlan.y(), 0.0};
    }
    RigDropTarget target;
    target.hostId = snap.memberId;
    target.position = {snap.point.x(), snap.point.y(), snap.height};
    target.landing = {snap.offsetAlong, snap.sectionLateral, snap.sectionVertical};
    target.faceIndex = -1;
    rehostHangingConnection(document, object, target, local, false);
}

} // namespace Tavrin
