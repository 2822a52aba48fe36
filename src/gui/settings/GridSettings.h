#pragma once

#include <QObject>

#include <array>

namespace Tavrin {

// Whether the grid is shown, its spacing, and per transform method (0 move distance, 1 rotation
// angle, 2 scale factor) whether values snap to increments. Kept in group "Grid" of config.ini
// and saved at every change; it never watches the file.
class GridSettings : public QObject
{
    Q_OBJECT

public:
    static constexpr double k_defaultSpacingSu = 100;
    // A spacing below this (one scene unit is 0.1 mm) would draw lines closer than a micrometre.
    static constexpr double k_minSpacingSu = 0.01;
    // The most grid lines a view draws across one axis; denser grids are coarsened by tens.
    static constexpr int k_maxLinesAcross = 4096;

    static GridSettings &instance();

    bool visible = true;
    double spacingSu = k_defaultSpacingSu;
    std::array<bool, 3> methodSnapFlags{false, false, false};

    void load();
    void save() const;

    void setVisible(bool visible);
    void setSnapToGrid(bool on);
    void setMethodSnap(int method, bool on);

    bool methodSnap(int method) const;
    bool anyMethodSnap() const;

    // A finite spacing of at least k_minSpacingSu, else the default.
    static double usableSpacing(double spacingSu);
    // The spacing a view draws with across an extent: the spacing, made ten times coarser until
    // at most k_maxLinesAcross lines fit; the spacing itself when the extent is not usable.
    static double drawnSpacing(double spacingSu, double extentSu);

signals:
    void changed();
    void methodSnapChanged(int method, bool on);

private:
    GridSettings();
};

} // namespace Tavrin
