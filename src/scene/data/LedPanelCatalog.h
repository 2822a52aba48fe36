#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace Tavrin {

// The built-in generic LED panel models, and the schema values of a wall built from one of
// them, consistent with the LED wall layout rules.
namespace LedPanelCatalog {

struct Spec
{
    QString id;
    QString name;
    double width = 0.0;
    double height = 0.0;
    double depth = 0.0;
    double weightKg = 0.0;
    double pixelPitch = 0.0;
};

// Built once on first use; safe to call from any thread.
const QList<Spec> &specs();
Spec make(const char *id, const char *name, double widthMm, double heightMm, double depthMm,
          double weightKg, double pitchMm);
QMap<QString, QVariant> wallValues(const Spec &spec, int columns, int rows);

} // namespace LedPanelCatalog

} // namespace Tavrin
