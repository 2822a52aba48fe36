#include "scene/assets/EquipmentAssetDerived.h"

#include "core/AttributeFloat.h"
#include "core/AttributeString.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/data/Asset.h"
#include "scene/data/LedWallMesh.h"
#include "scene/data/TrussFinish.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/TrussAccessoryMesh.h"
#include "scene/objects/other/TrussValueReader.h"

#include <cmath>

namespace Tavrin {
namespace EquipmentAsset {

namespace {

constexpr double kUnset = 1e-9;
constexpr double kDefaultChord = 500.0;
constexpr double kBraceRatio = 0.55;

bool isSet(double v)
{
    return std::isfinite(v) && v > kUnset;
}

bool has(const DocumentObject *object, const char *key)
{
    return object->attributeByName(QLatin1String(key)) != nullptr;
}

QString readText(const DocumentObject *object, const char *key)
{
    const auto *s =
        dynamic_cast<const AttributeString *>(object->attributeByName(QLatin1String(key)));
    return s ? s->value() : QString();
}

bool hasFinishPair(const DocumentObject *object)
{
    return has(object, "finishes") && has(object, "finish");
}

QMap<QString, QVariant> finishValues(const DocumentObject *object)
{
    return TrussFinish::derivedValues(bagValue(object, QStringLiteral("finishes")).toString(),
                                      bagValue(object, QStringLiteral("finish")).toString());
}

bool isBoundInstance(const DocumentObject *object)
{
    const auto *placed = qobject_cast<const AssetInstance *>(object);
    return placed && !placed->definitionAsset().targetId().isNull();
}

double braceDefaultFor(double chord)
{
    return kBraceRatio * std::max(1.0, chord);
}

} // namespace

QMap<QString, QVariant> ledLayoutValues(const DocumentObject *object)
{
    QMap<QString, QVariant> layout;
    for (const QString &key : LedWallMesh::layoutKeys()) {
        const QVariant value = bagValue(object, key); // invalid when the attribute is missing
        if (value.isValid()) {
            layout.insert(key, value);
        }
    }
    return layout;
}

std::optional<double> followedBraceDiameter(const DocumentObject *object,
                                            const QVariant &previousChord)
{
    const auto *brace = dynamic_cast<const AttributeFloat *>(
        object->attributeByName(QStringLiteral("braceDiameter")));
    if (!brace || !has(object, "crossSectionShape")) {
        return std::nullopt;
    }
    const double previous = previousChord.toDouble();
    const double oldDefault = braceDefaultFor(previous > kUnset ? previous : kDefaultChord);
    const double current = brace->value();
    if (!(current > kUnset) || std::abs(current - oldDefault) > oldDefault * 1e-6) {
        return std::nullopt;
    }
    // Converted like the previous value, so both sides of the comparison read alike.
    const double chord = bagValue(object, QStringLiteral("chordDiameter")).toDouble();
    const double newDefault = braceDefaultFor(chord > kUnset ? chord : kDefaultChord);
    if (std::abs(newDefault - oldDefault) > kUnset) {
        return newDefault;
    }
    return std::nullopt;
}

bool isLedScreenHost(const DocumentObject *object)
{
    static const QString ledScreen = QStringLiteral("LED Screen");
    if (qobject_cast<const Asset *>(object)) {
        return readText(object, "EquipmentType") == ledScreen;
    }
    if (const auto *equipment = qobject_cast<const EquipmentObject *>(object)) {
        return equipment->equipmentTypeName() == ledScreen;
    }
    return false;
}

void writeDerivedValues(DocumentObject *object, const QString &key, const QVariant &previous)
{
    if (!object) {
        return;
    }
    if ((key == QLatin1String("finish") || key == QLatin1String("finishes")) &&
        hasFinishPair(object)) {
        writeDerivedRouted(object, finishValues(object));
        return;
    }
    if (key == QLatin1String("chordDiameter")) {
        // A bound copy's brace follows on the asset side.
        if (isBoundInstance(object)) {
            return;
        }
        if (const std::optional<double> brace = followedBraceDiameter(object, previous)) {
            writeDerivedRouted(object, {{QStringLiteral("braceDiameter"), *brace}});
        }
        return;
    }
    if (isLedScreenHost(object) && LedWallMesh::layoutKeys().contains(key)) {
        writeDerivedRouted(
            object, LedWallMesh::reconcileLayoutEdit(ledLayoutValues(object), key, previous));
    }
}

void normalizeDerivedValues(DocumentObject *object)
{
    if (!object) {
        return;
    }
    if (hasFinishPair(object)) {
        QMap<QString, QVariant> changed;
        const QMap<QString, QVariant> finish = finishValues(object);
        for (auto it = finish.cbegin(); it != finish.cend(); ++it) {
            if (!valuesEqual(it.value(), bagValue(object, it.key()))) {
                changed.insert(it.key(), it.value());
            }
        }
        writeDerivedRouted(object, changed);
        return;
    }
    if (isLedScreenHost(object)) {
        writeDerivedRouted(object, LedWallMesh::normalizeLayout(ledLayoutValues(object)));
    }
}

std::optional<double> derivedDefault(const DocumentObject *object, const QString &key)
{
    if (!object) {
        return std::nullopt;
    }
    const auto *attribute = dynamic_cast<const AttributeFloat *>(object->attributeByName(key));
    if (!attribute || isSet(attribute->value())) {
        return std::nullopt;
    }
    const bool arc = has(object, "arcAngle") && has(object, "radius");
    const bool hinge = !arc && has(object, "hingeLengths");
    const bool junction = !arc && !hinge && has(object, "legDirections");
    const bool accessory = !arc && !hinge && !junction && has(object, "accessoryKind");
    const bool truss = has(object, "crossSectionShape");
    const TrussValueReader reader = trussJunctionReaderFor(object);
    const std::optional<double> chordValue = reader.number(QStringLiteral("chordDiameter"));
    const double chord = chordValue && isSet(*chordValue) ? *chordValue : kDefaultChord;

    if (key == QLatin1String("chordDiameter") && truss) {
        return kDefaultChord;
    }
    if (key == QLatin1String("braceDiameter") && truss) {
        return braceDefaultFor(chord);
    }
    if (key == QLatin1String("bracesPerMetre") && truss && has(object, "braceDiameter")) {
        return 2.0;
    }
    if (key == QLatin1String("maxHingeAngle") && hinge) {
        return 2.356194490192345;
    }
    if (key == QLatin1String("legLength") &&
        (hinge || (junction && !reader.text(QStringLiteral("cornerStyle"))
                                    .startsWith(QLatin1String("Box"), Qt::CaseInsensitive)))) {
        return 5000.0;
    }
    if (key == QLatin1String("angle") && junction &&
        reader.text(QStringLiteral("legDirections")).trimmed().isEmpty()) {
        return 1.5707963267948966;
    }
    if (key == QLatin1String("bodyLength") && accessory) {
        const double length = RigMesh::accessoryDefaultBodyLength(trussAccessorySpecFrom(reader));
        if (length > kUnset) {
            return length;
        }
    }
    return std::nullopt;
}

void fillDerivedDefaults(DocumentObject *object)
{
    if (!object || qobject_cast<const Asset *>(object) || isBoundInstance(object)) {
        return;
    }
    for (const char *key : {"chordDiameter", "braceDiameter", "bracesPerMetre", "maxHingeAngle"}) {
        const QString name = QLatin1String(key);
        if (const std::optional<double> value = derivedDefault(object, name)) {
            setBagValue(object, name, *value);
        }
    }
}

} // namespace EquipmentAsset
} // namespace Tavrin
