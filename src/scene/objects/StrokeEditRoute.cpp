#include "scene/objects/StrokeEditRoute.h"

#include "core/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/SceneObject2D.h"

#include <QPointer>
#include <QSet>

namespace Tavrin {

namespace {

// Restores the document's silent flag however the migration ends.
class SilentScope
{
public:
    explicit SilentScope(Document *document)
        : m_document(document), m_wasSilent(document->isSilent())
    {
        m_document->setSilent(true);
    }
    ~SilentScope()
    {
        if (m_document) {
            m_document->setSilent(m_wasSilent);
        }
    }
    SilentScope(const SilentScope &) = delete;
    SilentScope &operator=(const SilentScope &) = delete;

private:
    QPointer<Document> m_document;
    bool m_wasSilent;
};

} // namespace

StrokeEditRoute routeStrokeEdit(const QList<DocumentObject *> &objects)
{
    StrokeEditRoute route;
    QSet<const ObjectType *> taken;
    const auto takeType = [&](ObjectType *type) {
        if (!taken.contains(type)) {
            taken.insert(type);
            route.objectTypes.append(type);
        }
    };
    for (DocumentObject *object : objects) {
        if (!object) {
            continue;
        }
        if (auto *shape = qobject_cast<SceneObject2D *>(object)) {
            auto *type = qobject_cast<ObjectType *>(shape->objectType().target());
            if (shape->appearance().useClassStrokeColor().value() && type) {
                takeType(type);
            } else {
                route.objects.append(shape);
            }
        } else if (auto *actor = qobject_cast<Actor *>(object)) {
            auto *type = qobject_cast<ObjectType *>(actor->objectType().target());
            if (actor->strokeOverride().value() && actor->useClassStrokeColor().value() && type) {
                takeType(type);
            } else {
                route.actors.append(actor);
            }
        }
    }
    return route;
}

bool unlinkStrokesDifferingFromType(Document *document)
{
    if (!document) {
        return false;
    }
    SilentScope silent(document);
    // Collected first and held weakly: the document systems hear of every edit and may change
    // the object list meanwhile.
    QList<QPointer<DocumentObject>> candidates;
    for (const auto &object : document->objects()) {
        candidates.append(object.get());
    }
    bool changed = false;
    for (const QPointer<DocumentObject> &object : std::as_const(candidates)) {
        if (auto *shape = qobject_cast<SceneObject2D *>(object.data())) {
            auto *type = qobject_cast<ObjectType *>(shape->objectType().target());
            if (!type || !shape->appearance().useClassStrokeColor().value()) {
                continue;
            }
            const Appearance2D &own = shape->appearance();
            const Appearance2D &typeStroke = type->appearance();
            if (own.strokeWidth().value() == typeStroke.strokeWidth().value() &&
                own.strokeStyle().value() == typeStroke.strokeStyle().value()) {
                continue;
            }
            shape->appearance().strokeColor().setValue(type->strokeColour().value());
            shape->appearance().useClassStrokeColor().setValue(false);
            shape->appearance().strokeInherited().setValue(false);
            changed = true;
        } else if (auto *actor = qobject_cast<Actor *>(object.data())) {
            auto *type = qobject_cast<ObjectType *>(actor->objectType().target());
            if (!type || !actor->strokeOverride().value() ||
                !actor->useClassStrokeColor().value()) {
                continue;
            }
            if (actor->strokeWidthOverride().value() &&
                actor->strokeWidth().value() == type->appearance().strokeWidth().value()) {
                continue;
            }
            actor->strokeColor().setValue(type->strokeColour().value());
            actor->useClassStrokeColor().setValue(false);
            changed = true;
        }
    }
    return changed;
}

} // namespace Tavrin
