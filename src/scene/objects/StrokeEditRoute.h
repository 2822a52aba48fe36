#pragma once

#include <QList>

namespace Tavrin {

class Actor;
class Document;
class DocumentObject;
class ObjectType;
class SceneObject2D;

// Where a stroke edit of a selection really lands: objects whose stroke follows their object
// type are replaced by that type (each type once), the others are changed themselves. The
// pointers are not owned.
struct StrokeEditRoute
{
    QList<ObjectType *> objectTypes;
    QList<SceneObject2D *> objects;
    QList<Actor *> actors;
};

StrokeEditRoute routeStrokeEdit(const QList<DocumentObject *> &objects);

// One-time load migration: an object or actor that follows its type's stroke but whose own
// width or style differs from the type's is unlinked and takes the type's colour, so it keeps
// looking as it did. Runs silently (nothing recorded, nothing marked modified); returns
// whether anything changed.
bool unlinkStrokesDifferingFromType(Document *document);

} // namespace Tavrin
