#pragma once

#include "scene/data/SpeakerCabinet.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin {

class EquipmentObject;

// Loudspeaker boxes and flown line arrays: one cabinet's solid, the solved hanging poses of a
// flybar and its cabinets, the plan rectangle and cabinet front lines of an array, and the splay
// text. Pure apart from the plan readers, which read document objects on the GUI thread.
//
// Box frame: grille at X = +depth/2, centred on Y, front face from Z = 0 to Z = height; the rear
// face has the rear height, centred on the front vertically. Array frame: pickup point at the
// origin, X forward, Z up; the array hangs down.
namespace SpeakerMesh {

// No array is solved with more cabinets than this, whatever its stored count.
constexpr int MaxCabinets = 1000;

struct Pose
{
    double angle = 0.0; // about the lateral Y axis; positive turns the front down
    glm::dvec3 pivot{0.0};    // in the box frame
    glm::dvec3 position{0.0}; // where the pivot lies in the array frame
};

struct ArrayParams
{
    SpeakerCabinet cabinet;
    SpeakerCabinet flybar;
    bool hasFlybar = false;
    int cabinetCount = 0;
    double topAngle = 0.0;
    QList<double> splays; // degrees; entry k lies between cabinet k and k + 1
};

struct ArrayLayout
{
    Pose flybar;
    QList<Pose> cabinets; // top cabinet first
};

glm::dvec3 mapThroughPose(const Pose &pose, const glm::dvec3 &point);

// 12 triangles into the soup and 12 edges into the edge list.
void appendCabinet(const SpeakerCabinet &cabinet, const Pose &pose, std::vector<glm::dvec3> &soup,
                   std::vector<glm::dvec3> &edges);

SpeakerCabinet cabinetFromPlan(const EquipmentObject *plan);
// The array's parameters from its plan object; defaults for null.
ArrayParams arrayFromPlan(const EquipmentObject *plan);

ArrayLayout solveArray(const ArrayParams &params);
void buildArray(const ArrayParams &params, std::vector<glm::dvec3> &soup,
                std::vector<glm::dvec3> &edges);
QRectF arrayPlanBounds(const ArrayParams &params);
QList<double> arrayFrontLinesX(const ArrayParams &params);

// Exactly max(count, 0) values: unreadable parts skipped, short lists padded with the last value.
QList<double> parseSplays(const QString &text, int count);
QString formatSplays(const QList<double> &splays);

} // namespace SpeakerMesh

} // namespace Tavrin
