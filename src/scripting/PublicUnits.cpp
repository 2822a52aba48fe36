#include "scripting/PublicUnits.h"

#include <QHash>

namespace Tavrin::Scripting {

QString unitText(Unit unit)
{
    switch (unit) {
    case Unit::Length:
    case Unit::Point:
        return QStringLiteral("mm");
    case Unit::Direction:
        return QStringLiteral("direction");
    case Unit::Rotation:
    case Unit::PlanAngle:
    case Unit::Angle:
    case Unit::Degrees:
        return QStringLiteral("deg");
    case Unit::Colour:
        return QStringLiteral("colour");
    case Unit::Weight:
        return QStringLiteral("kg");
    case Unit::Raw:
    case Unit::Bulge:
        break;
    }
    return QString();
}

QString normType(QString text)
{
    text = text.toLower();
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('_'));
    return text;
}

QString pyTypeName(const QString &persistentTypeName)
{
    static const QHash<QString, QString> fixed = {
        {QStringLiteral("DesignLayer"), QStringLiteral("Layer")},
        {QStringLiteral("ObjectType"), QStringLiteral("Class")},
        {QStringLiteral("GeneralSceneDescription"), QStringLiteral("Container")},
        {QStringLiteral("SceneGroup"), QStringLiteral("Group")},
    };
    const auto found = fixed.constFind(persistentTypeName);
    if (found != fixed.constEnd()) {
        return found.value();
    }
    if (persistentTypeName.size() >= 7 && persistentTypeName.endsWith(QLatin1String("Object"))) {
        return persistentTypeName.chopped(6);
    }
    return persistentTypeName;
}

} // namespace Tavrin::Scripting
