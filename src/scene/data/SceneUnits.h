#pragma once

#include <QObject>
#include <QStringList>

namespace Tavrin {

// The display unit every length field, readout, ruler and grid uses, and the conversions
// between typed or shown text and scene units (one scene unit is 0.1 mm). The unit is a user
// preference kept in the platform settings store; it is never written into a document.
class SceneUnits : public QObject
{
    Q_OBJECT
public:
    // The values are stored in the settings and equal the row of allUnitNames().
    enum Unit {
        Millimetres = 0,
        Centimetres = 1,
        Metres = 2,
        Feet = 3,
        Inches = 4,
        FeetInches = 5,
        Yards = 6,
        Kilometres = 7,
    };
    Q_ENUM(Unit)

    // The program uses instance(); a separate object is for tools and tests that must not
    // disturb the shared one. Construction reads the stored unit.
    SceneUnits();

    static SceneUnits *instance();

    Unit unit() const { return m_unit; }
    void setUnit(Unit unit);

    void load();
    void save() const;

    static QString unitSuffix(Unit unit);
    static QStringList allUnitNames();

    // Text of a scene length in the given unit; Feet and FeetInches both show feet and inches.
    static QString format(double sceneUnits, Unit unit, int decimals, bool trimZeros);
    // Text of a scene length in the current unit, with the usual decimals for that unit.
    QString format(double sceneUnits) const;

    // Reads typed text (unit marks, feet-and-inches forms, arithmetic) in the given unit into
    // scene units. On failure sceneUnits is left as it was.
    static bool parse(const QString &text, double &sceneUnits, Unit unit);

    // A readable step for ruler and grid ticks at least `spacing` pixels apart at `scale` scene
    // units per pixel, in scene units; usedUnit (optional) receives the unit the step reads in.
    static double niceTickStepSu(double scale, double spacing, Unit unit, Unit *usedUnit = nullptr);

Q_SIGNALS:
    void changed();

private:
    static bool parseScalar(const QString &token, double &value, Unit unit);

    Unit m_unit = Millimetres;
};

} // namespace Tavrin
