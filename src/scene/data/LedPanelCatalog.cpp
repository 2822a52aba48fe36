#include "scene/data/LedPanelCatalog.h"

#include <cmath>

namespace Tavrin {
namespace LedPanelCatalog {

PanelModel make(const char *id, const char *name, double widthMm, double heightMm, double depthMm,
          double weightKg, double pitchMm)
{
    PanelModel panel;
    panel.id = QString::fromLatin1(id);
    panel.name = QString::fromLatin1(name);
    panel.width = widthMm * 10.0;
    panel.height = heightMm * 10.0;
    panel.depth = depthMm * 10.0;
    panel.weightKg = weightKg;
    panel.pixelPitch = pitchMm * 10.0;
    return panel;
}

const QList<PanelModel> &panels()
{
    static const QList<PanelModel> list = {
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

QMap<QString, QVariant> wallValues(const PanelModel &panel, int columns, int rows)
{
    const int c = columns > 1 ? columns : 1;
    const int r = rows > 1 ? rows : 1;
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral("panelModel"), panel.name);
    values.insert(QStringLiteral("panelCountH"), c);
    values.insert(QStringLiteral("panelCountV"), r);
    values.insert(QStringLiteral("panelWidth"), panel.width);
    values.insert(QStringLiteral("panelHeight"), panel.height);
    values.insert(QStringLiteral("panelDepth"), panel.depth);
    values.insert(QStringLiteral("panelWeight"), panel.weightKg);
    values.insert(QStringLiteral("pixelPitch"), panel.pixelPitch);
    values.insert(QStringLiteral("physicalWidth"), panel.width * c);
    values.insert(QStringLiteral("physicalHeight"), panel.height * r);
    if (panel.pixelPitch > 1e-9) {
        values.insert(QStringLiteral("resolutionW"),
                      int(std::round(panel.width * c / panel.pixelPitch)));
        values.insert(QStringLiteral("resolutionH"),
                      int(std::round(panel.height * r / panel.pixelPitch)));
    }
    return values;
}

} // namespace LedPanelCatalog
} // namespace Tavrin
