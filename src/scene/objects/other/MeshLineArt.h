#pragma once

#include <QList>
#include <QtGlobal>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace Tavrin::MeshLineArt {

// Technical line art of triangle soups: welding into a classified edge topology, hidden-line
// extraction for views looking straight down, and a fast topology route for extruded prisms.
// Everything here is pure and may run on worker threads.

struct Options
{
    double creaseAngleRad = 0.175;
    bool occlude = false;
    bool keepHidden = false;
    qint32 minSamples = 12;
    double samplePitch = 100.0;
    qint32 maxSamples = 1024;
    double contourAngleDeg = 85.0;
    double isolineStepDeg = 20.0;
    bool cullBackCreases = true;
    bool smoothSilhouettes = false;
    bool uniformSilhouetteStrength = false;
};

enum class EdgeClass : qint32 { Silhouette = 0, Contour = 1, Crease = 2, Hidden = 3 };

struct Topology
{
    struct Edge
    {
        quint32 a = 0;
        quint32 b = 0;
        qint32 f0 = -1;
        qint32 f1 = -1;
        EdgeClass cls = EdgeClass::Silhouette;
        float angleDeg = 0.0f;
        bool smooth = false;
        bool isoline = false;
    };

    // Welded vertices, then isoline crossing points.
    std::vector<glm::dvec3> vertices;
    // One per soup triangle; zero for an invalid face.
    std::vector<glm::dvec3> faceNormals;
    std::vector<quint8> faceValid;
    // Three welded indices per soup triangle; kept only for occlusion or smooth silhouettes.
    std::vector<quint32> triangles;
    // One per welded vertex; only for smooth silhouettes.
    std::vector<glm::dvec3> vertexNormals;
    std::size_t triangleCount = 0;
    double weldEps = 1e-4;
    double contourAngleDeg = 85.0;
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
    std::vector<Edge> edges;
};

struct Segment
{
    glm::dvec3 a{0.0};
    glm::dvec3 b{0.0};
    EdgeClass cls = EdgeClass::Silhouette;
    double angleDeg = 0.0;
    double strength = 1.0;
};

// Depth test of points against projected triangles for a view along -z: each triangle point is
// (x, y, depth) with depth growing towards the viewer. Immutable after construction, so
// occluded() may be called from several threads at once.
class ProjectedOccluder
{
public:
    ProjectedOccluder() = default;
    ProjectedOccluder(std::vector<glm::dvec3> &&triangles, double depthTolerance);

    bool occluded(double x, double y, double depth) const;
    bool isEmpty() const { return m_triangles.empty(); }

private:
    void cellOf(double x, double y, int &cx, int &cy) const;

    std::vector<glm::dvec3> m_triangles;
    double m_tolerance = 0.0;
    std::vector<std::vector<quint32>> m_cells;
    qint32 m_gridX = 0;
    qint32 m_gridY = 0;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    double m_cellW = 1.0;
    double m_cellH = 1.0;
};

// A prism: a triangulated cap swept between two heights, with the cap's outline rings.
struct PrismInput
{
    const float *points = nullptr;
    qsizetype pointFloats = 0;
    const quint32 *indices = nullptr;
    qsizetype indexCount = 0;
    const std::vector<std::vector<glm::dvec2>> *rings = nullptr;
    double bottomZ = 0.0;
    double topZ = 0.0;
};

// Welds the soup and classifies every edge; never fails.
Topology buildTopology(const std::vector<glm::dvec3> &soup, const Options &options);

// The triangles of the soup that face a viewer looking along viewDir.
std::vector<glm::dvec3> frontFaces(const std::vector<glm::dvec3> &soup, const glm::dvec3 &viewDir);

QList<Segment> build(const std::vector<glm::dvec3> &soup, const glm::dvec3 &viewDir,
                     const Options &options);
QList<Segment> buildFromTopology(const Topology &topology, const glm::dvec3 &viewDir,
                                 const Options &options);

// Visible strength of a silhouette between faces whose normals have the given dot products
// with the view direction.
double silhouetteStrength(double d0, double d1);

// Soup of a prism: top caps, bottom caps, then two wall triangles per ring point.
std::vector<glm::dvec3> buildPrismSoup(const PrismInput &input);

// The topology buildTopology would give for buildPrismSoup(input), without welding. Returns
// false when the input is not a clean prism or the options need what this route cannot give;
// the caller then falls back to buildTopology.
bool buildPrismTopology(const PrismInput &input, const std::vector<glm::dvec3> &soup,
                        const Options &options, Topology &out);

} // namespace Tavrin::MeshLineArt
