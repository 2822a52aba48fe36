#include "scene/objects/other/MeshBoolean.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace Tavrin::MeshBoolean {

namespace {

constexpr double kEps = 1e-4;

struct Plane
{
    glm::dvec3 normal{0.0};
    double w = 0.0;
    bool set = false;

    void flip()
    {
        normal = -normal;
        w = -w;
    }
};

struct Polygon
{
    std::vector<glm::dvec3> vertices;
    Plane plane;

    void flip()
    {
        std::reverse(vertices.begin(), vertices.end());
        plane.flip();
    }
};

using PolygonList = std::vector<Polygon>;

struct Budget
{
    quint64 used = 0;
    quint64 limit = 0;

    bool exceeded() const { return limit != 0 && used > limit; }
    void spend(std::size_t steps) { used += quint64(steps); }
};

enum : int { Coplanar = 0, Front = 1, Back = 2, Spanning = 3 };

void splitPolygon(const Plane &plane, Polygon &&polygon, PolygonList &coplanarFront,
                  PolygonList &coplanarBack, PolygonList &front, PolygonList &back)
{
    const std::size_t n = polygon.vertices.size();
    int polygonType = 0;
    // Small polygons dominate; avoid a heap allocation for their vertex classes.
    int stackTypes[8];
    std::vector<int> heapTypes;
    int *types = stackTypes;
    if (n > 8) {
        heapTypes.resize(n);
        types = heapTypes.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double d = glm::dot(plane.normal, polygon.vertices[i]) - plane.w;
        const int type = d < -kEps ? Back : (d > kEps ? Front : Coplanar);
        polygonType |= type;
        types[i] = type;
    }
    switch (polygonType) {
    case Coplanar:
        if (glm::dot(plane.normal, polygon.plane.normal) > 0.0) {
            coplanarFront.push_back(std::move(polygon));
        } else {
            coplanarBack.push_back(std::move(polygon));
        }
        break;
    case Front:
        front.push_back(std::move(polygon));
        break;
    case Back:
        back.push_back(std::move(polygon));
        break;
    default: {
        Polygon f;
        Polygon b;
        f.vertices.reserve(n + 1);
        b.vertices.reserve(n + 1);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            const int ti = types[i];
            const int tj = types[j];
            const glm::dvec3 &vi = polygon.vertices[i];
            const glm::dvec3 &vj = polygon.vertices[j];
            if (ti != Back) {
                f.vertices.push_back(vi);
            }
            if (ti != Front) {
                b.vertices.push_back(vi);
            }
            if ((ti | tj) == Spanning) {
                const double t =
                    (plane.w - glm::dot(plane.normal, vi)) / glm::dot(plane.normal, vj - vi);
                const glm::dvec3 v = vi + t * (vj - vi);
                f.vertices.push_back(v);
                b.vertices.push_back(v);
            }
        }
        // Pieces keep the parent's exact plane: recomputing it from sliver vertices would
        // drift and break later coplanarity tests.
        if (f.vertices.size() >= 3) {
            f.plane = polygon.plane;
            front.push_back(std::move(f));
        }
        if (b.vertices.size() >= 3) {
            b.plane = polygon.plane;
            back.push_back(std::move(b));
        }
        break;
    }
    }
}

// A BSP tree whose walks all use explicit stacks, so degenerate trees as deep as the polygon
// count cannot exhaust the thread's stack.
struct Node
{
    Plane plane;
    std::unique_ptr<Node> front;
    std::unique_ptr<Node> back;
    PolygonList polygons;

    Node() = default;
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    ~Node()
    {
        std::vector<std::unique_ptr<Node>> stack;
        if (front) {
            stack.push_back(std::move(front));
        }
        if (back) {
            stack.push_back(std::move(back));
        }
        while (!stack.empty()) {
            std::unique_ptr<Node> node = std::move(stack.back());
            stack.pop_back();
            if (node->front) {
                stack.push_back(std::move(node->front));
            }
            if (node->back) {
                stack.push_back(std::move(node->back));
            }
        }
    }

    void build(PolygonList &&list, Budget &budget)
    {
        std::vector<std::pair<Node *, PolygonList>> stack;
        stack.emplace_back(this, std::move(list));
        while (!stack.empty()) {
            if (budget.exceeded()) {
                return;
            }
            Node *node = stack.back().first;
            PolygonList polys = std::move(stack.back().second);
            stack.pop_back();
            if (polys.empty()) {
                continue;
            }
            budget.spend(polys.size());
            if (!node->plane.set) {
                node->plane = polys.front().plane;
            }
            PolygonList frontList;
            PolygonList backList;
            for (Polygon &p : polys) {
                splitPolygon(node->plane, std::move(p), node->polygons, node->polygons, frontList,
                             backList);
            }
            if (!backList.empty()) {
                if (!node->back) {
                    node->back = std::make_unique<Node>();
                }
                stack.emplace_back(node->back.get(), std::move(backList));
            }
            if (!frontList.empty()) {
                if (!node->front) {
                    node->front = std::make_unique<Node>();
                }
                stack.emplace_back(node->front.get(), std::move(frontList));
            }
        }
    }

    void invert()
    {
        std::vector<Node *> stack{this};
        while (!stack.empty()) {
            Node *node = stack.back();
            stack.pop_back();
            for (Polygon &p : node->polygons) {
                p.flip();
            }
            node->plane.flip();
            std::swap(node->front, node->back);
            if (node->front) {
                stack.push_back(node->front.get());
            }
            if (node->back) {
                stack.push_back(node->back.get());
            }
        }
    }

    // The parts of the polygons that lie outside this tree's solid.
    PolygonList clipPolygons(PolygonList &&list, Budget &budget) const
    {
        PolygonList output;
        std::vector<std::pair<const Node *, PolygonList>> stack;
        stack.emplace_back(this, std::move(list));
        while (!stack.empty()) {
            if (budget.exceeded()) {
                break;
            }
            const Node *node = stack.back().first;
            PolygonList polys = std::move(stack.back().second);
            stack.pop_back();
            if (!node->plane.set) {
                std::move(polys.begin(), polys.end(), std::back_inserter(output));
                continue;
            }
            budget.spend(polys.size());
            PolygonList frontList;
            PolygonList backList;
            for (Polygon &p : polys) {
                splitPolygon(node->plane, std::move(p), frontList, backList, frontList, backList);
            }
            if (!backList.empty() && node->back) {
                stack.emplace_back(node->back.get(), std::move(backList));
            }
            if (!frontList.empty()) {
                if (node->front) {
                    stack.emplace_back(node->front.get(), std::move(frontList));
                } else {
                    std::move(frontList.begin(), frontList.end(), std::back_inserter(output));
                }
            }
        }
        return output;
    }

    void clipTo(const Node &other, Budget &budget)
    {
        std::vector<Node *> stack{this};
        while (!stack.empty()) {
            if (budget.exceeded()) {
                return;
            }
            Node *node = stack.back();
            stack.pop_back();
            node->polygons = other.clipPolygons(std::move(node->polygons), budget);
            if (node->back) {
                stack.push_back(node->back.get());
            }
            if (node->front) {
                stack.push_back(node->front.get());
            }
        }
    }

    PolygonList allPolygons() const
    {
        PolygonList out;
        std::vector<const Node *> stack{this};
        while (!stack.empty()) {
            const Node *node = stack.back();
            stack.pop_back();
            out.insert(out.end(), node->polygons.begin(), node->polygons.end());
            if (node->back) {
                stack.push_back(node->back.get());
            }
            if (node->front) {
                stack.push_back(node->front.get());
            }
        }
        return out;
    }
};

PolygonList toPolygons(const std::vector<glm::dvec3> &soup)
{
    PolygonList out;
    out.reserve(soup.size() / 3);
    for (std::size_t i = 0; i + 2 < soup.size(); i += 3) {
        const glm::dvec3 &a = soup[i];
        const glm::dvec3 &b = soup[i + 1];
        const glm::dvec3 &c = soup[i + 2];
        const glm::dvec3 x = glm::cross(b - a, c - a);
        const double len = glm::length(x);
        // The negated test also drops triangles whose cross product is NaN.
        if (!(len >= 1e-12)) {
            continue;
        }
        Polygon p;
        p.vertices = {a, b, c};
        p.plane.normal = x / len;
        p.plane.w = glm::dot(p.plane.normal, a);
        p.plane.set = true;
        out.push_back(std::move(p));
    }
    return out;
}

QString budgetMessage(quint64 limit)
{
    return QStringLiteral("MeshBoolean: CSG work exceeded the budget of ") +
           QString::number(limit) +
           QStringLiteral(" classification steps (operation refused \u2014 input too large or "
                          "complex)");
}

PolygonList foldPolygons(Op op, std::vector<PolygonList> &&lists, Budget &budget, QString &error)
{
    for (const PolygonList &list : lists) {
        if (list.empty()) {
            error = QStringLiteral("MeshBoolean: an input was empty or fully degenerate");
            return {};
        }
    }
    PolygonList acc = std::move(lists.front());
    for (std::size_t i = 1; i < lists.size(); ++i) {
        // An empty tree clips nothing, so the clip sequences would hand back the next operand
        // (inverted for a difference). Nothing minus or intersected with anything stays nothing.
        if (acc.empty() && op != Op::Union) {
            break;
        }
        {
            Node a;
            Node b;
            a.build(std::move(acc), budget);
            b.build(std::move(lists[i]), budget);
            acc.clear();
            switch (op) {
            case Op::Union:
                a.clipTo(b, budget);
                b.clipTo(a, budget);
                b.invert();
                b.clipTo(a, budget);
                b.invert();
                break;
            case Op::Difference:
                a.invert();
                a.clipTo(b, budget);
                b.clipTo(a, budget);
                b.invert();
                b.clipTo(a, budget);
                b.invert();
                break;
            case Op::Intersection:
                a.invert();
                b.clipTo(a, budget);
                b.invert();
                a.clipTo(b, budget);
                b.clipTo(a, budget);
                break;
            }
            if (!budget.exceeded()) {
                a.build(b.allPolygons(), budget);
                if (op != Op::Union) {
                    a.invert();
                }
                acc = a.allPolygons();
            }
        }
        if (budget.exceeded()) {
            error = budgetMessage(budget.limit);
            return {};
        }
    }
    return acc;
}

std::vector<glm::dvec3> triangulate(const PolygonList &polygons)
{
    std::vector<glm::dvec3> out;
    std::size_t count = 0;
    for (const Polygon &p : polygons) {
        if (p.vertices.size() >= 3) {
            count += p.vertices.size() - 2;
        }
    }
    out.reserve(3 * count);
    for (const Polygon &p : polygons) {
        for (std::size_t k = 1; k + 1 < p.vertices.size(); ++k) {
            out.insert(out.end(), {p.vertices[0], p.vertices[k], p.vertices[k + 1]});
        }
    }
    return out;
}

Result run(Op op, std::vector<PolygonList> &&lists, quint64 budgetLimit)
{
    Result result;
    Budget budget;
    budget.limit = budgetLimit;
    QString error;
    const PolygonList folded = foldPolygons(op, std::move(lists), budget, error);
    if (!error.isEmpty()) {
        result.error = error;
        return result;
    }
    result.triangles = triangulate(folded);
    result.ok = !result.triangles.empty();
    if (!result.ok) {
        result.error = QStringLiteral("MeshBoolean: result is empty");
    }
    return result;
}

} // namespace

Result apply(Op op, const std::vector<glm::dvec3> &first, const std::vector<glm::dvec3> &second,
             quint64 budgetLimit)
{
    std::vector<PolygonList> lists;
    lists.reserve(2);
    lists.push_back(toPolygons(first));
    lists.push_back(toPolygons(second));
    return run(op, std::move(lists), budgetLimit);
}

Result apply(Op op, const std::vector<std::vector<glm::dvec3>> &operands, quint64 budgetLimit)
{
    Result result;
    if (operands.empty()) {
        result.error = QStringLiteral("MeshBoolean: no operands");
        return result;
    }
    if (operands.size() == 1) {
        result.triangles = operands.front();
        result.ok = !result.triangles.empty();
        if (!result.ok) {
            result.error = QStringLiteral("MeshBoolean: the single operand is empty");
        }
        return result;
    }
    std::vector<PolygonList> lists;
    lists.reserve(operands.size());
    for (const auto &soup : operands) {
        lists.push_back(toPolygons(soup));
    }
    return run(op, std::move(lists), budgetLimit);
}

} // namespace Tavrin::MeshBoolean
