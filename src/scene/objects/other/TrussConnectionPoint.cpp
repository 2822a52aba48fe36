#include "scene/objects/other/TrussConnectionPoint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Tavrin {

namespace {

bool mates(TrussEndType a, TrussEndType b)
{
    return (a == TrussEndType::Male && b == TrussEndType::Female) ||
           (a == TrussEndType::Female && b == TrussEndType::Male) ||
           (a == TrussEndType::Genderless && b == TrussEndType::Genderless);
}

// Inner runs of white space collapse, the ends are trimmed, case is folded.
QString normalisedFamily(const QString &family)
{
    return family.simplified().toCaseFolded();
}

bool familiesFit(const TrussConnectionPoint &a, const TrussConnectionPoint &b)
{
    const QString fa = normalisedFamily(a.family);
    const QString fb = normalisedFamily(b.family);
    if (fa == fb) {
        return true;
    }
    for (const QString &entry : a.compatible) {
        if (normalisedFamily(entry) == fb) {
            return true;
        }
    }
    for (const QString &entry : b.compatible) {
        if (normalisedFamily(entry) == fa) {
            return true;
        }
    }
    return false;
}

bool bridges(const TrussCoupler &coupler, TrussEndType farEnd)
{
    return coupler.isNamed() && coupler.endType != TrussEndType::Unspecified &&
           mates(coupler.endType, farEnd);
}

// Exactly three elements, non-numbers reading as 0; no value otherwise.
bool readTriple(const QJsonValue &value, glm::dvec3 &out)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 3) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        out[k] = array.at(k).isDouble() ? array.at(k).toDouble() : 0.0;
    }
    return true;
}

TrussCoupler couplerFromObject(const QJsonObject &object)
{
    TrussCoupler coupler;
    coupler.name = object.value(QLatin1String("name")).toString().trimmed();
    coupler.partNumber = object.value(QLatin1String("partNumber")).toString().trimmed();
    coupler.endType = trussEndTypeFromName(object.value(QLatin1String("endType")).toString());
    return coupler;
}

TrussConnectionPoint pointFromValue(const QJsonValue &value)
{
    TrussConnectionPoint point;
    if (!value.isObject()) {
        return point;
    }
    const QJsonObject object = value.toObject();
    if (readTriple(object.value(QLatin1String("position")), point.position)) {
        point.hasPose = true;
        readTriple(object.value(QLatin1String("rotation")), point.rotation);
    }
    point.endType = trussEndTypeFromName(object.value(QLatin1String("endType")).toString());
    point.family = object.value(QLatin1String("family")).toString().trimmed();
    for (const QJsonValue &entry : object.value(QLatin1String("compatible")).toArray()) {
        const QString family = entry.toString().trimmed();
        if (entry.isString() && !family.isEmpty()) {
            point.compatible.append(family);
        }
    }
    const QJsonValue coupler = object.value(QLatin1String("coupler"));
    if (coupler.isObject()) {
        point.coupler = couplerFromObject(coupler.toObject());
    }
    return point;
}

QString endWord(TrussEndType type)
{
    return trussEndTypeName(type).toLower();
}

} // namespace

TrussEndType trussEndTypeFromName(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("m") || key == QLatin1String("male")) {
        return TrussEndType::Male;
    }
    if (key == QLatin1String("f") || key == QLatin1String("female")) {
        return TrussEndType::Female;
    }
    if (key == QLatin1String("g") || key == QLatin1String("genderless")) {
        return TrussEndType::Genderless;
    }
    return TrussEndType::Unspecified;
}

QString trussEndTypeName(TrussEndType type)
{
    switch (type) {
    case TrussEndType::Male:
        return QStringLiteral("Male");
    case TrussEndType::Female:
        return QStringLiteral("Female");
    case TrussEndType::Genderless:
        return QStringLiteral("Genderless");
    default:
        return QString();
    }
}

bool TrussCoupler::isNamed() const
{
    return !name.trimmed().isEmpty() || !partNumber.trimmed().isEmpty();
}

QString TrussCoupler::label() const
{
    const QString n = name.trimmed();
    const QString p = partNumber.trimmed();
    if (n.isEmpty()) {
        return p;
    }
    if (p.isEmpty() || p == n) {
        return n;
    }
    return QStringLiteral("%1 (%2)").arg(n, p);
}

glm::dvec3 TrussConnectionPoint::outwardDirection() const
{
    const double ry = rotation.y;
    const double rz = rotation.z;
    return {std::cos(ry) * std::cos(rz), std::cos(ry) * std::sin(rz), -std::sin(ry)};
}

QString formatTrussCoupler(const TrussCoupler &coupler)
{
    if (!coupler.isNamed()) {
        return QString();
    }
    // QJsonObject keeps its keys sorted, which is the order stored joints are compared in.
    QJsonObject object;
    if (!coupler.name.isEmpty()) {
        object.insert(QLatin1String("name"), coupler.name);
    }
    if (!coupler.partNumber.isEmpty()) {
        object.insert(QLatin1String("partNumber"), coupler.partNumber);
    }
    if (coupler.endType != TrussEndType::Unspecified) {
        object.insert(QLatin1String("endType"), trussEndTypeName(coupler.endType));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

TrussCoupler parseTrussCoupler(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return TrussCoupler();
    }
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8());
    return document.isObject() ? couplerFromObject(document.object()) : TrussCoupler();
}

QList<TrussConnectionPoint> parseTrussConnectionPoints(const QJsonValue &value)
{
    if (value.isString()) {
        return parseTrussConnectionPoints(value.toString());
    }
    QList<TrussConnectionPoint> points;
    if (!value.isArray()) {
        return points;
    }
    for (const QJsonValue &element : value.toArray()) {
        points.append(pointFromValue(element));
    }
    return points;
}

QList<TrussConnectionPoint> parseTrussConnectionPoints(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8());
    if (!document.isArray()) {
        return {};
    }
    return parseTrussConnectionPoints(QJsonValue(document.array()));
}

TrussConnectionPoint trussPointAt(const QList<TrussConnectionPoint> &points, int index)
{
    return index >= 0 && index < points.size() ? points.at(index) : TrussConnectionPoint();
}

TrussJoin resolveTrussJoin(const TrussConnectionPoint &a, const TrussConnectionPoint &b)
{
    TrussJoin join;
    if (!a.family.trimmed().isEmpty() && !b.family.trimmed().isEmpty() && !familiesFit(a, b)) {
        join.kind = TrussJoin::Refused;
        join.message =
            QStringLiteral("These truss pieces don't connect: %1 is not compatible with %2.")
                .arg(a.family, b.family);
        return join;
    }
    if (a.endType == TrussEndType::Unspecified || b.endType == TrussEndType::Unspecified ||
        mates(a.endType, b.endType)) {
        return join;
    }
    if (bridges(a.coupler, b.endType)) {
        join.kind = TrussJoin::ViaCoupler;
        join.coupler = a.coupler;
        return join;
    }
    if (bridges(b.coupler, a.endType)) {
        join.kind = TrussJoin::ViaCoupler;
        join.coupler = b.coupler;
        return join;
    }
    join.kind = TrussJoin::Refused;
    if (a.endType != b.endType) {
        join.message =
            QStringLiteral("These truss ends don't mate: a %1 end can't join a %2 end.")
                .arg(endWord(a.endType), endWord(b.endType));
    } else {
        join.message =
            QStringLiteral("These truss ends don't mate: both are %1.").arg(endWord(a.endType));
    }
    if (a.coupler.isNamed() || b.coupler.isNamed()) {
        join.message.chop(1);
        join.message += QStringLiteral(", and no coupler bridges them.");
    }
    return join;
}

QString trussJoinRefusal(const TrussConnectionPoint &a, const TrussConnectionPoint &b)
{
    return resolveTrussJoin(a, b).message;
}

} // namespace Tavrin
