#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include "core/AttributeDefinition.h"
#include "scripting/PublicUnits.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tavrin {
class Asset;
class Attribute;
class Document;
class DocumentObject;
} // namespace Tavrin

namespace Tavrin::Scripting {

struct ObjRef;

// The attribute bridge between tavrin.Object and the document: which attribute a Python name
// means (exact, then without underscores and case), on the object or on its attribute host;
// its public unit; its value as Python sees it; and the write path with its guards, which
// refuses a write before anything is stored. Shared by the object members and the document
// API's bulk calls. GUI thread only.

// --- lookup and reading -----------------------------------------------------------------------
bool isHidden(const QString &name);
Attribute *findAttribute(const DocumentObject *object, const QString &name);
// The object that keeps part of this object's attributes (a fixture's data child), or null.
DocumentObject *attributeHost(const DocumentObject *object);
// Looks on the object, then on its host (schema keys only); object becomes the holder.
Attribute *findAttributeHost(DocumentObject *&object, const QString &name);
bool schemaHasKey(const std::vector<AttributeDefinition> &definitions, const QString &key);
[[noreturn]] void raiseUnknownAttribute(const DocumentObject *object, const std::string &name);
// " (did you mean 'X'?)" or empty.
std::string didYouMean(const QString &name, const QList<QString> &candidates);
QHash<QString, AttributeDefinition> descriptions(const DocumentObject *object);
void collectLeafDefs(const std::vector<AttributeDefinition> &definitions,
                     QHash<QString, AttributeDefinition> &out);
Unit unitFor(const QHash<QString, AttributeDefinition> &table, const Attribute *attribute);
pybind11::object attributeToPy(Document *document, const Attribute *attribute, Unit unit);
pybind11::tuple vecToPy(const glm::dvec3 &value, Unit unit);
std::string colourToString(int argb);
// The attribute whose value draws: the object type's stroke while the object follows it.
const Attribute *strokeSource(const DocumentObject *owner, const Attribute *attribute);
pybind11::object getAttr(const ObjRef &ref, const std::string &name);

// --- listing ----------------------------------------------------------------------------------
std::vector<DocumentObject *> scriptAttributeOwners(const DocumentObject *object);
bool isVisibleAttribute(const DocumentObject *owner, const DocumentObject *object,
                        const Attribute *attribute);
pybind11::list describeObject(const DocumentObject *object);

// --- value conversion for writes ----------------------------------------------------------------
double floatFromPy(pybind11::handle value, Unit unit);
uint32_t colourFromPy(pybind11::handle value);
pybind11::object canonicaliseChoice(const QHash<QString, AttributeDefinition> &table,
                                    const Attribute *attribute, pybind11::handle value);
void requireLinkValue(Document *document, const std::string &name, pybind11::handle value);
bool isBagListAttribute(const Attribute *attribute);
void attributeFromPy(Document *document, Attribute *attribute, Unit unit, pybind11::handle value);

// --- writing and its guards --------------------------------------------------------------------
void setAttr(const ObjRef &ref, const std::string &name, pybind11::handle value);
void validateLinkAssignment(DocumentObject *owner, const QString &name, pybind11::handle value);
// A link may only name an object of its owner's own document.
void requireSameDocument(const DocumentObject *owner, const DocumentObject *target);
void rejectDeprecatedRenderAs(DocumentObject *owner, const Attribute *attribute,
                              pybind11::handle value);
void rejectRetiredLeafWrite(const Attribute *attribute);
void rejectAssetOwnedWrite(DocumentObject *owner, const Attribute *attribute);
void rejectStrokeLinkedWrite(DocumentObject *owner, const Attribute *attribute);
bool isAssetOwnedOnBoundCopy(DocumentObject *object, const Attribute *attribute);
bool isAssetSchemaLeaf(DocumentObject *object, const Attribute *attribute);
void setAssetSchemaValue(Asset *asset, const Attribute *attribute, pybind11::handle value);
void applyViewportAttributeCoupling(DocumentObject *object, const QString &name,
                                    const QVariant &previous);

} // namespace Tavrin::Scripting
