#pragma once

#include "core/AttributeDefinition.h"

#include <QString>

namespace Tavrin {

class Document;
class DocumentObject;

// The report engine's own reading of keys: short forms, the field host, computed keys that
// need the document, and the number and link texts every report shows. Internal to the engine.
namespace ScheduleEngine {

inline const QString kKeyType = QStringLiteral("@type");
inline const QString kKeyLayer = QStringLiteral("@layer");
inline const QString kKeyName = QStringLiteral("@name");
inline const QString kKeyHost = QStringLiteral("@host");
inline const QString kKeyCouplers = QStringLiteral("@couplers");
inline const QString kKeyCouplerCount = QStringLiteral("@couplerCount");
inline const QString kKeyTotalWeight = QStringLiteral("@totalWeight");

// Trimmed, with the bare words type, layer, name, host, couplers, couplerCount and totalWeight
// (any case) turned into their computed keys.
QString normalizeKey(const QString &key);
// The text of a key as report tables and filter expressions read it; kind, when given,
// receives the quantity kind of the schema leaf behind it.
QString fieldDisplay(const DocumentObject *object, Document *document, const QString &key,
                     QuantityKind *kind = nullptr);
double fieldNumber(const DocumentObject *object, Document *document, const QString &key, bool *ok);
// The same readings for a key taken as written, without short forms: column filters name
// their keys exactly.
QString keyDisplay(const DocumentObject *object, Document *document, const QString &key,
                   QuantityKind *kind = nullptr);
double keyNumber(const DocumentObject *object, Document *document, const QString &key, bool *ok);

// Whole numbers below 1e15 without a point, else six significant digits.
QString formatNumber(double value);
QString linkedLabel(const DocumentObject *object);
QString designLayerName(const DocumentObject *object);
QString departmentName(const DocumentObject *object);

// A text read as a C-locale number; false when it does not read completely.
bool readNumber(const QString &text, double &value);

} // namespace ScheduleEngine

} // namespace Tavrin
