#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Tavrin {

// One loudspeaker cabinet model: maker, outer size (scene units), weight, allowed splay angles
// (degrees), acoustic ratings and rigging limits. Its compact JSON form, the speaker profile,
// is the geometry text of speaker library items.
class SpeakerCabinet
{
public:
    enum CabinetKind : int { LineArray = 0, Subwoofer = 1, PointSource = 2, Flybar = 3 };

    QString name;
    QString manufacturer = QStringLiteral("Generic");
    QString model;
    QString family;
    CabinetKind cabinetKind = LineArray;
    double width = 10000.0;
    double height = 3500.0;
    double rearHeight = 3500.0;
    double depth = 5000.0;
    double weightKg = 50.0;
    QList<double> splayAngles;
    double coverageH = 0.0;
    double coverageV = 0.0;
    double maxSPL = 0.0;
    double impedance = 0.0;
    double powerRating = 0.0;
    qint32 maxElements = 0;
    double maxLoadKg = 0.0;
    bool flyable = true;

    static QString toGeometryJson(const SpeakerCabinet &cabinet);
    // No value unless the text is a JSON object whose "kind" is exactly "speaker-profile".
    static std::optional<SpeakerCabinet> fromGeometryJson(const QString &json);

    bool operator==(const SpeakerCabinet &other) const = default;
};

} // namespace Tavrin
