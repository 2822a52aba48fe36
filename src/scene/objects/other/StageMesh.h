#pragma once

#include <QList>
#include <QPointF>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin {

// The solid parts of a stage piece below and around its deck: legs placed under any plan outline,
// railings along the chosen sides, and facade boards from the floor to the deck. Pure functions of
// a Params record in the stage's local frame (outline in XY, Z = 0 the floor, Z = height the deck
// top); any thread may call them. Outlines of either winding give the same parts.
namespace StageMesh {

struct Params
{
    QList<QPointF> outline;
    double height = 6000.0;
    double deckThickness = 500.0;
    bool legs = true;
    double legSpacing = 12000.0;
    double legDiameter = 483.0;
    bool railingFront = false;
    bool railingBack = false;
    bool railingLeft = false;
    bool railingRight = false;
    double railingHeight = 11000.0;
    double railDiameter = 420.0;
    double postSpacing = 15000.0;
    double railingInset = 500.0;
    bool facade = false;
    double facadeThickness = 180.0;
};

// Leg placement stops after this many candidate points, whatever the outline.
constexpr int LegAttemptBudget = 200000;
// No railed edge gets more intermediate posts than this, whatever its length and spacing.
constexpr int MaxPostsPerEdge = 1000;

std::vector<glm::dvec3> buildLegs(const Params &params);
std::vector<glm::dvec3> buildRailings(const Params &params);
std::vector<glm::dvec3> buildFacade(const Params &params);
std::vector<glm::dvec3> buildFacadeEdges(const Params &params);

} // namespace StageMesh

} // namespace Tavrin
