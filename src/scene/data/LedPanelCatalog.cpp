#include "scene/data/LedPanelCatalog.h"

#include <cmath>

namespace Tavrin {
namespace LedPanelCatalog {

Spec make(const char *id, const char *name, double widthMm, double heightMm, double depthMm,
          double weightKg, double pitchMm)
{
    Spec spec;
    spec.id = QString::fromLatin1(id);
    spec.name = QString::fromLatin1(name);
    spec.width = widthMm * 10.0;
    spec.height = heightMm * 10.0;
    spec.depth = depthMm * 10.0;
    spec.weightKg = weightKg;
    spec.pixelPitch = pitchMm * 10.0;
    return spec;
}

const QList<Spec> &specs()
{
    static const QList<Spec> list = {
        make("500x500-p2.6", "Generic 500 x 500 (2.6 mm)", 500, 500, 80, 7.5, 2.6),
        make("500x500-p3.9", "Generic 500 x 500 (3.9 mm)", 500, 500, 80, 7.5, 3.9),
        make("500x1000-p2.9", "Generic 500 x 1000 (2.9 mm)", 500, 1000, 85, 13.5, 2.9),
        make("500x1000-p3.9", "Generic 500 x 1000 (3.9 mm)", 500, 1000, 85, 13.5, 3.9),
        make("600x337-p1.5", "Generic 600 x 337.5 (1.5 mm)", 600, 337.5, 60, 6, 1.5),
        make("960x960-p6", "Generic 960 x 960 (6 mm)", 960, 960, 100, 28, 6),
        make("1000x1000-p10", "Generic 1000 x 1000 (10 mm)", 1000, 1000, 120, 30, 10),
    };
    return list;
}

QMap<QString, QVariant> wallValues(const Spec &spec, int columns, int rows)
{
    const int c = columns > 1 ? columns : 1;
    const int r = rows > 1 ? rows : 1;
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral("panelModel"), spec.name);
    values.insert(QStringLiteral("panelCountH"), c);
    values.insert(QStringLiteral("panelCountV"), r);
    values.insert(QStringLiteral("panelWidth"), spec.width);
    values.insert(QStringLiteral("panelHeight"), spec.height);
    values.insert(QStringLiteral("panelDepth"), spec.depth);
    values.insert(QStringLiteral("panelWeight"), spec.weightKg);
    values.insert(QStringLiteral("pixelPitch"), spec.pixelPitch);
    values.insert(QStringLiteral("physicalWidth"), spec.width * c);
    values.insert(QStringLiteral("physicalHeight"), spec.height * r);
    if (spec.pixelPitch > 1e-9) {
        values.insert(QStringLiteral("resolutionW"),
                      int(std::round(spec.width * c / spec.pixelPitch)));
        values.insert(QStringLiteral("resolutionH"),
                      int(std::round(spec.height * r / spec.pixelPitch)));
    }
    return values;
}

} // namespace LedPanelCatalog
} // namespace Tavrin
