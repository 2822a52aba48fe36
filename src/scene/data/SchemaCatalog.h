#pragma once

#include "core/AttributeDefinition.h"

#include <QString>

#include <vector>

namespace Tavrin {

// One equipment type of a catalogue. `schema` holds only the type's own top-level items;
// inherited ones come from the parent chain at resolution time and are never copied here.
struct SchemaTypeEntry
{
    QString name;
    QString parent; // empty: no parent
    QString description;
    QString behaviour; // carried through files untouched; nothing interprets it
    std::vector<AttributeDefinition> schema;
};

// An ordered list of equipment types: the built-in seed and the file the schema editor loads
// and saves. A plain value; names are not required to be unique and every lookup takes the
// first entry of a name. Nothing here validates: a catalogue read from a file is kept as read.
class SchemaCatalog
{
public:
    std::vector<SchemaTypeEntry> types;

    // First entry named exactly `name`, or null.
    const SchemaTypeEntry *entry(const QString &name) const;

    // The type's full schema, its farthest ancestor's items first and its own last. Items are
    // copied as they are (a key repeated by a descendant appears twice). The parent chain holds
    // at most 64 entries, so a cycle of parents ends instead of looping; a parent that names no
    // entry ends it silently. An unknown name gives an empty schema.
    std::vector<AttributeDefinition> resolvedSchema(const QString &typeName) const;

    // Indented JSON with sorted keys: {"types": [...], "version": 1}.
    QString toJson() const;

    // Replaces the file with the text of toJson(). The write goes to a temporary file that
    // replaces the target only once complete, so a failed or short write never leaves a
    // truncated catalogue behind. Sets errorText only on failure.
    bool saveToFile(const QString &path, QString *errorText = nullptr) const;

    // An unreadable file gives an empty catalogue and the file's error text. Text that is not
    // a JSON object, or has no "types" array, reads as an empty catalogue without error text;
    // "version" is not looked at.
    static SchemaCatalog loadFromFile(const QString &path, QString *errorText = nullptr);
};

} // namespace Tavrin
