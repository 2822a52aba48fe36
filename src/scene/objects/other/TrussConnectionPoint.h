#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <glm/vec3.hpp>

// What each face of a truss piece is as a product (its end type, connection family and the loose
// coupler that goes with it), the coupler text stored in a joint, and the rule that decides
// whether two faces join directly, through a coupler, or not at all. Values only: nothing here
// touches a document, and malformed input gives defaults, never an error.
namespace Tavrin {

enum class TrussEndType : int {
    Unspecified = 0,
    Male = 1,
    Female = 2,
    Genderless = 3,
};

// Trimmed and lower-cased: "m"/"male", "f"/"female", "g"/"genderless"; anything else is
// Unspecified.
TrussEndType trussEndTypeFromName(const QString &name);
// "Male", "Female", "Genderless", or empty for Unspecified.
QString trussEndTypeName(TrussEndType type);

struct TrussCoupler
{
    QString name;
    QString partNumber;
    TrussEndType endType = TrussEndType::Unspecified; // what it presents to the far piece

    // A coupler with neither a name nor a part number counts as no coupler at all.
    bool isNamed() const;
    QString label() const;

    bool operator==(const TrussCoupler &other) const = default;
};

struct TrussConnectionPoint
{
    bool hasPose = false; // position and rotation mean something only when set
    glm::dvec3 position{0.0};
    glm::dvec3 rotation{0.0}; // radians about X, Y, Z
    TrussEndType endType = TrussEndType::Unspecified;
    QString family;
    QStringList compatible;
    TrussCoupler coupler;

    // The local +X axis turned by the rotation; the roll about X does not change it.
    glm::dvec3 outwardDirection() const;
};

struct TrussJoin
{
    enum Kind : int { Direct = 0, ViaCoupler = 1, Refused = 2 };

    int kind = Direct;
    TrussCoupler coupler;
    QString message;
};

// Empty when the coupler is not named; otherwise compact JSON with sorted keys.
QString formatTrussCoupler(const TrussCoupler &coupler);
TrussCoupler parseTrussCoupler(const QString &text);

// One point per element of the array, in order, so that indices keep matching faces. The value
// form takes the array itself or a string holding it; the text form only a top-level array.
QList<TrussConnectionPoint> parseTrussConnectionPoints(const QJsonValue &value);
QList<TrussConnectionPoint> parseTrussConnectionPoints(const QString &text);
// A default point (which joins anything) for an index outside the list.
TrussConnectionPoint trussPointAt(const QList<TrussConnectionPoint> &points, int index);

// Not symmetric: a's coupler is preferred, and the messages name a's end first.
TrussJoin resolveTrussJoin(const TrussConnectionPoint &a, const TrussConnectionPoint &b);
QString trussJoinRefusal(const TrussConnectionPoint &a, const TrussConnectionPoint &b);

} // namespace Tavrin
