#include "tools/ops/AlignOps.h"

#include "core/Document.h"
#include "scene/objects/SceneObject.h"
#include "tools/ops/OperationTransaction.h"
#include "tools/ops/TransformOps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Tavrin::Ops {

namespace {

constexpr int kMaxMatrixDepth = 64;

struct Extent
{
    double low = 0.0;
    double high = 0.0;
    double centre() const { return (low + high) / 2.0; }
};

Extent extentOn(const SceneObject *object, int axis)
{
    if (axis == 2) {
        const SceneObject *parent = object->effectiveParent();
        const double z = parent && parent != object
                             ? decomposeTransform(object->worldMatrix()).location.z
                             : object->location().value().z;
        return {z, z};
    }
    const QRectF bounds = object->worldBounds();
    if (bounds.width() == 0.0 && bounds.height() == 0.0) {
        const double at = object->worldTransform().location[axis];
        return {at, at};
    }
    const double low = axis == 0 ? std::min(bounds.left(), bounds.right())
                                 : std::min(bounds.top(), bounds.bottom());
    return {low, low + (axis == 0 ? std::abs(bounds.width()) : std::abs(bounds.height()))};
}

// World matrices of one call, computed once per object, with the new Location of moved
// objects, so a child placed against a moved parent ends where it should.
class MatrixCache
{
public:
    explicit MatrixCache(const QHash<SceneObject *, glm::dvec3> &locations) : m_locations(locations)
    {
    }

    glm::dmat4 world(const SceneObject *object, int depth = 0)
    {
        const auto found = m_cache.constFind(object);
        if (found != m_cache.constEnd()) {
            return *found;
        }
        Transform3D local = object->localTransform();
        const auto moved = m_locations.constFind(const_cast<SceneObject *>(object));
        if (moved != m_locations.constEnd()) {
            local.location = *moved;
        }
        const SceneObject *parent = object->effectiveParent();
        glm::dmat4 matrix = local.toMatrix();
        if (parent && parent != object) {
            matrix = (depth < kMaxMatrixDepth ? world(parent, depth + 1) : parent->worldMatrix()) *
                     matrix;
        }
        m_cache.insert(object, matrix);
        return matrix;
    }

private:
    const QHash<SceneObject *, glm::dvec3> &m_locations;
    QHash<const SceneObject *, glm::dmat4> m_cache;
};

} // namespace

QHash<SceneObject *, glm::dvec3> alignedLocations(const QList<SceneObject *> &objects,
                                                  const AlignOp *op)
{
    QHash<SceneObject *, glm::dvec3> result;
    QList<DocumentObject *> list;
    for (SceneObject *object : objects) {
        if (object) {
            result.insert(object, object->location().value());
            list.append(object);
        }
    }
    const QList<SceneObject *> roots = selectionRoots(list, RootChain::SceneGroups);
    if (!op || roots.isEmpty()) {
        return result;
    }
    QHash<SceneObject *, glm::dvec3> offsets;
    const AlignAxisMode modes[3] = {op->x, op->y, op->z};
    for (int axis = 0; axis < 3; ++axis) {
        const AlignAxisMode mode = modes[axis];
        if (mode == AlignAxisMode::None) {
            continue;
        }
        std::vector<std::pair<SceneObject *, Extent>> measured;
        double lo = std::numeric_limits<double>::infinity();
        double hi = -std::numeric_limits<double>::infinity();
        for (SceneObject *root : roots) {
            const Extent e = extentOn(root, axis);
            measured.emplace_back(root, e);
            lo = std::min(lo, e.low);
            hi = std::max(hi, e.high);
        }
        if (!std::isfinite(lo) || !std::isfinite(hi)) {
            continue;
        }
        auto addOffset = [&](SceneObject *root, double delta) {
            glm::dvec3 &offset = offsets[root];
            offset[axis] += delta;
        };
        if (mode == AlignAxisMode::MinEdge || mode == AlignAxisMode::MaxEdge ||
            mode == AlignAxisMode::Centre) {
            for (const auto &[root, e] : measured) {
                addOffset(root, mode == AlignAxisMode::MinEdge   ? lo - e.low
                                : mode == AlignAxisMode::MaxEdge ? hi - e.high
                                                                 : (lo + hi) / 2.0 - e.centre());
            }
            continue;
        }
        if (measured.size() < 3) {
            continue;
        }
        std::stable_sort(measured.begin(), measured.end(), [](const auto &a, const auto &b) {
            return a.second.centre() < b.second.centre();
        });
        const double n = double(measured.size());
        if (mode == AlignAxisMode::Spacing) {
            double sum = 0.0;
            for (const auto &entry : measured) {
                sum += entry.second.high - entry.second.low;
            }
            const double gap = (hi - lo - sum) / (n - 1.0);
            double cursor = lo;
            for (const auto &[root, e] : measured) {
                addOffset(root, cursor - e.low);
                cursor += (e.high - e.low) + gap;
            }
        } else if (mode == AlignAxisMode::Centres) {
            const double c0 = measured.front().second.centre();
            const double c1 = measured.back().second.centre();
            for (size_t j = 0; j < measured.size(); ++j) {
                addOffset(measured[j].first,
                          c0 + (c1 - c0) * double(j) / (n - 1.0) - measured[j].second.centre());
            }
        }
    }
    // New locations in each parent's frame, parents first where both move.
    QHash<SceneObject *, glm::dvec3> moved;
    MatrixCache cache(moved);
    for (SceneObject *root : roots) {
        const auto offset = offsets.constFind(root);
        if (offset == offsets.constEnd()) {
            continue;
        }
        const glm::dvec3 target = root->worldTransform().location + *offset;
        const SceneObject *parent = root->effectiveParent();
        const glm::dvec3 local =
            parent && parent != root
                ? glm::dvec3(glm::inverse(cache.world(parent)) * glm::dvec4(target, 1.0))
                : target;
        moved.insert(root, local);
        result.insert(root, local);
    }
    return result;
}

int align(Document *document, const QList<SceneObject *> &objects, const AlignOp *op)
{
    if (!document || objects.isEmpty()) {
        return 0;
    }
    const QHash<SceneObject *, glm::dvec3> locations = alignedLocations(objects, op);
    OperationTransaction transaction(document, QStringLiteral("Align & Distribute"));
    int changed = 0;
    QSet<SceneObject *> done;
    for (SceneObject *object : objects) {
        if (!object || done.contains(object)) {
            continue;
        }
        done.insert(object);
        const glm::dvec3 next = locations.value(object, object->location().value());
        if (next != object->location().value()) {
            object->location().setValue(next);
            ++changed;
        }
    }
    transaction.commit();
    return changed;
}

} // namespace Tavrin::Ops
