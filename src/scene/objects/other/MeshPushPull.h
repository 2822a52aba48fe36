#pragma once

#include <QList>
#include <QtGlobal>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin::MeshPushPull {

// Push/pull of planar faces of triangle soups: welding into a shared-edge topology, growing the
// planar face around a picked triangle, tracing its outline, and moving or extruding it. Pure
// geometry without document, attributes or undo; safe on any thread.

struct Options
{
    double angleToleranceDeg = 0.05;
    double planeTolerance = -1.0; // <= 0: automatic
    double perpendicularToleranceDeg = 1.0;
    double weldTolerance = -1.0; // <= 0: the line-art weld tolerance
};

struct Topology
{
    struct Edge
    {
        quint32 a = 0;
        quint32 b = 0;
        std::vector<quint32> triangles; // valid triangles using the edge, ascending
    };

    std::vector<glm::dvec3> vertices;
    std::vector<quint32> triangles; // three per soup triangle
    std::vector<glm::dvec3> normals;
    std::vector<quint8> valid;
    double weldTolerance = 1e-4;
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
    std::vector<Edge> edges;
    std::vector<qint32> triangleEdges; // three per triangle; -1 for an invalid triangle

    std::size_t triangleCount() const { return valid.size(); }
};

struct Region
{
    std::vector<quint32> triangles; // ascending
    glm::dvec3 normal{0.0};
    glm::dvec3 point{0.0};
    bool ok = false;
};

struct BoundaryEdge
{
    quint32 from = 0;
    quint32 to = 0;
    quint32 edge = 0;
    bool open = false; // no other valid triangle uses the edge
};

enum class Mode : qint32 { Auto = 0, Move = 1, Extrude = 2 };

struct Result
{
    std::vector<glm::dvec3> mesh;
    bool ok = false;
    Mode applied = Mode::Extrude;
    double distance = 0.0;
    bool clamped = false;
};

Topology buildTopology(const std::vector<glm::dvec3> &soup, const Options &options);

// The planar face containing the triangle; ok false for an index out of range or an invalid
// triangle.
Region coplanarRegion(const Topology &topology, quint32 triangle, const Options &options);

std::vector<BoundaryEdge> boundaryEdges(const Topology &topology,
                                        const std::vector<quint8> &inRegion);

// Outline of the region as loops of vertex indices (at least three each).
std::vector<std::vector<quint32>> boundaryLoops(const Topology &topology, const Region &region);

// Pulls (positive distance, along the face normal) or pushes (negative) the planar face that
// contains the triangle. Callers must check ok before using mesh.
Result pushPullFace(const std::vector<glm::dvec3> &soup, quint32 triangle, double distance,
                    Mode mode, const Options &options);

} // namespace Tavrin::MeshPushPull
