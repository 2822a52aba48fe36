#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace Tavrin {

class DocumentObject;

// Schema values of equipment that follow from others (truss finish columns, the brace diameter
// that tracks the chord, the LED wall layout) and the defaults of unset truss dimensions.
// Derived writes are routed like the user's own edit, so bound instances rebind or mark
// overrides exactly as for a typed value. GUI thread only.
namespace EquipmentAsset {

// After `key` was written on `object`; `previous` is the value it held before the write.
void writeDerivedValues(DocumentObject *object, const QString &key, const QVariant &previous);
// Re-derives the finish values, or else an LED screen's layout, all at once.
void normalizeDerivedValues(DocumentObject *object);
// The default an unset float value of the object takes for its kind of piece; no value when
// the key is set, not a float or has no default there.
std::optional<double> derivedDefault(const DocumentObject *object, const QString &key);
// Writes the chord, brace, braces-per-metre and hinge-angle defaults into an unbound new piece.
void fillDerivedDefaults(DocumentObject *object);
// An asset or equipment object of the "LED Screen" type.
bool isLedScreenHost(const DocumentObject *object);
// The object's valid bag values of the LED layout keys, by key.
QMap<QString, QVariant> ledLayoutValues(const DocumentObject *object);
// The brace diameter that follows a chord change, while the brace still holds the default the
// previous chord gave it; no value otherwise. Assets and placed pieces share this rule.
std::optional<double> followedBraceDiameter(const DocumentObject *object,
                                            const QVariant &previousChord);

} // namespace EquipmentAsset

} // namespace Tavrin
