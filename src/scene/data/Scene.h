#pragma once

#include "core/DocumentObject.h"

#include <QList>

namespace Tavrin {

class Asset;
class Connection;
class Department;
class DesignLayer;
class ObjectType;
class ProceduralActor;

// The registry of the current document's organisation objects that the main window keeps for
// its panels. It is not part of any document and is never stored or made by the factory; the
// lists hold non-owning pointers that the main window drops when the document announces a
// removal. Objects are listed by exact persistent type name.
class Scene : public DocumentObject
{
    Q_OBJECT

public:
    explicit Scene(QObject *parent = nullptr);
    ~Scene() override;

    QString typeName() const override;

    // Appends the layer and gives it the stacking order of its position (0 for the first),
    // through the ordinary setter, so the change joins the open transaction.
    void addDesignLayer(DesignLayer *layer);
    void registerAsset(Asset *asset);
    void registerDepartment(Department *department);
    // Removes the first occurrence; nothing when absent.
    void unregisterDepartment(Department *department);
    void registerConnection(Connection *connection);
    void unregisterConnection(Connection *connection);

    // Appending and removing procedural actors and object types, removing layers, and
    // removing an asset (followed by assetsChanged) are done on the lists directly.
    QList<DesignLayer *> designLayers;
    QList<ProceduralActor *> proceduralActors;
    QList<Asset *> assets;
    QList<ObjectType *> objectTypes;
    QList<Department *> departments;
    QList<Connection *> connections;

Q_SIGNALS:
    void assetsChanged();
};

} // namespace Tavrin
