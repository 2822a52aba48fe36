#pragma once

#include <QString>

namespace Tavrin {

class DocumentObject;

// Field texts of an object as data tags and schedules show them.
namespace DataTagFields {

// The text of one field: an attribute matched by exact name, else ignoring case and
// underscores. Empty for a null object, an empty key or no such field.
QString rawValue(const DocumentObject *object, const QString &key);

} // namespace DataTagFields

} // namespace Tavrin
