#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace Tavrin {

// The built-in generic LED panel models, and the schema values of a wall built from one of
// them, consistent with the LED wall layout rules.
namespace LedPanelCatalog {

struct PanelModel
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
const QList<PanelModel> &panels();
PanelModel make(const char *id, const char *name, double widthMm, double heightMm, double depthMm,
          double weightKg, double pitchMm);
QMap<QString, QVariant> wallValues(const PanelModel &panel, int columns, int rows);

} // namespace LedPanelCatalog

} // namespace Tavrin
