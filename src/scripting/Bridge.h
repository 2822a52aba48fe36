#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include "core/UniqueId.h"
#include "scripting/PublicUnits.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Tavrin {
class Document;
class DocumentObject;
class GeneralSceneDescription;
class SceneObject;
class TextObject;
} // namespace Tavrin

namespace Tavrin::Scripting {

// The conversions every Python binding shares: loose Python values (objects, id strings, sets,
// lists, tuples, sheet names, paths) into document objects, points, canvases and checked paths,
// always with the same exception types and texts. They change nothing in the document, except
// that a canvas may be created inside the open transaction and CanvasScope switches the active
// container for one call.

namespace bridge {

// x, y[, z] as numbers, or one (x, y[, z]) list or tuple in x; finite, not unit-converted.
// Returns whether a z was given (out's z stays 0 otherwise).
bool xyzArg(pybind11::handle x, pybind11::handle y, pybind11::handle z, double out[3]);

// The objects a value names that live in the document, in order, duplicates kept.
QList<DocumentObject *> objectsArg(Document *document, pybind11::handle value);
// objectsArg without composite parts and fitted accessories: one such object given alone
// raises ReadOnlyError, in a collection it is dropped.
QList<DocumentObject *> writableObjectsArg(Document *document, pybind11::handle value);
// A new tavrin.ObjectSet holding the ids of the non-null objects.
pybind11::object objectSet(Document *document, const QList<DocumentObject *> &objects);
pybind11::object objectSet(Document *document, std::vector<UniqueId> ids);

// Makes a canvas the active container for the lifetime of the scope and restores the previous
// one afterwards, also on error. None leaves everything alone.
class CanvasScope
{
public:
    CanvasScope(Document *document, pybind11::handle canvas);
    ~CanvasScope();
    CanvasScope(const CanvasScope &) = delete;
    CanvasScope &operator=(const CanvasScope &) = delete;

private:
    QPointer<Document> m_document;
    QPointer<DocumentObject> m_previous;
    bool m_switched = false;
};

// Takes back what a failed run or block created: aborts the open transaction, removes the
// listed objects outside any transaction and repairs the links survivors held to them.
void rollbackCreations(Document *document, const QList<UniqueId> &created);

// The laid-out box of a text in its own frame (scene units, document axes).
QRectF textLocalBox(const TextObject &text);
// The 3D box of the model content whose plan footprint touches the area; false when nothing
// contributed (min and max untouched then).
bool viewportContent3DBox(Document *document, const QRectF &area, glm::dvec3 &min, glm::dvec3 &max);
// The plan extent of what a placed asset instance or a group draws; false for other objects
// and when there is nothing to measure.
bool contentWorldBounds(const SceneObject *object, QRectF &rect);

} // namespace bridge

// A sequence of 2 or 3 finite numbers as a point in document units; a z not given is the
// default's z, unconverted.
glm::dvec3 vecFromPy(pybind11::handle value, Unit unit, const glm::dvec3 &fallback);
// None gives null, a handle its live object, an id string the object of the document.
DocumentObject *objectFrom(Document *document, pybind11::handle value);
std::vector<UniqueId> idsFrom(Document *document, pybind11::handle value);
// The value itself when Python can iterate it; TypeError otherwise.
pybind11::object iterableOf(pybind11::handle value);
GeneralSceneDescription *canvasFrom(Document *document, pybind11::handle value);
GeneralSceneDescription *sheetNamed(Document *document, const QString &name);
// The document's model-space canvas (the canvas that is not a sheet). When it has none and a
// transaction is open, one named "Model" is created; otherwise null.
DocumentObject *modelSpace(Document *document);

void validatePathSyntax(const QString &path);
void validateReadablePath(const QString &path);
void validateWritablePath(const QString &path);
[[noreturn]] void raiseFileNotFound(const std::string &message);

// "value must be finite (not NaN or infinity)" unless the number is finite.
double requireFinite(double value);

} // namespace Tavrin::Scripting
