#pragma once

#include "core/AttributeDefinition.h"

#include <QString>

namespace Tavrin {

class DocumentObject;

// Field texts of an object as data tags and schedules show them.
//
// A field is read on the object's field host, the object that carries the equipment schema.
// Two answers come from libraries above this one, which install them once at start-up before
// any document exists: the schema-carrying part of a group or computed-geometry object (scene
// objects) and the report text of a key (the report engine). Without them a field is read on
// the object itself and shows the attribute's plain value.
namespace DataTagFields {

// The schema-carrying member or source of a composite object (null when none), and the
// report text of a key (used as given). Each installs its own hook and leaves the other.
void setCompositeHostHook(const DocumentObject *(*compositeHost)(const DocumentObject *));
void setDisplayHook(QString (*display)(const DocumentObject *, const QString &));

// The object that carries the equipment schema for field values: the object itself when it
// has a schema, else the part its library names, else the object itself. Null only for null.
const DocumentObject *fieldHost(const DocumentObject *object);

// The text of one field on the field host: a key beginning with "@" is used unchanged;
// otherwise an attribute matched by exact name, else ignoring case and underscores. kind, when
// given, receives the quantity kind of the schema leaf the key names (none for "@" keys and
// keys without a leaf). Empty text for a null object or an empty key.
QString rawValue(const DocumentObject *object, const QString &key, QuantityKind *kind = nullptr);

} // namespace DataTagFields

} // namespace Tavrin
