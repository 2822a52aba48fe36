#pragma once

#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <glm/vec3.hpp>

namespace Tavrin {

// The LED wall as a grid of identical panels, flat or bent along a circular arc: the rules
// that keep its nine layout values consistent, and the plan and solid geometry of the grid in
// the wall's local frame (x along the wall, y across it in plan, z up from the bottom edge).
// Pure functions without state; safe on any thread.
namespace LedWallMesh {

enum class Shape : int { Flat = 0, Curved = 1 };

struct Params
{
    Shape shape = Shape::Flat;
    double width = 40000.0;
    double height = 30000.0;
    double radius = 0.0;
    double depth = 800.0;
    qint32 panelCountH = 0;
    qint32 panelCountV = 0;
};

struct PlanBand
{
    QList<QPointF> front;
    QList<QPointF> back;
};

struct PanelGrid
{
    QList<QPointF> front;
    QList<QPointF> back;
    int columns = 0;
    int rows = 0;
    double rowHeight = 0.0;
};

QStringList layoutKeys();

// Values that follow when the user changes `editedKey`; `layout` already holds the new value.
QMap<QString, QVariant> reconcileLayoutEdit(const QMap<QString, QVariant> &layout,
                                            const QString &editedKey,
                                            const QVariant &previousValue);
// Physical sizes and resolutions that must change to make a stored layout consistent.
QMap<QString, QVariant> normalizeLayout(const QMap<QString, QVariant> &layout);

// Smallest radius the centre arc accepts for `count` panels over `width`. For a single panel
// only the 150-degree span limits it (the 45-degree and depth limits need two panels), which
// makes it the panel's width; a count below 1 counts as one panel.
double minimumCurveRadius(double width, double depth, int count);

QList<QPointF> centreArcXY(const Params &params);
PlanBand planBandLocal(const Params &params);
QList<QPointF> planOutlineLocal(const Params &params);
bool panelGrid(const Params &params, PanelGrid &grid);
QList<glm::dvec3> panelSolids(const Params &params);
QList<glm::dvec3> panelSeamLines(const Params &params);

} // namespace LedWallMesh

} // namespace Tavrin
