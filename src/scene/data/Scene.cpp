#include "scene/data/Scene.h"

#include "core/SoftAssert.h"
#include "scene/data/Asset.h"
#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"

namespace Tavrin {

Scene::Scene(QObject *parent)
    : DocumentObject(parent)
{
}

Scene::~Scene() = default;

QString Scene::typeName() const
{
    return QStringLiteral("Scene");
}

void Scene::addDesignLayer(DesignLayer *layer)
{
    TAVRIN_ASSERT(layer, return);
    const auto position = qint32(designLayers.size());
    if (layer->stackOrder().value() != position) {
        layer->stackOrder().setValue(position);
    }
    designLayers.append(layer);
}

void Scene::registerAsset(Asset *asset)
{
    assets.append(asset);
    emit assetsChanged();
}

void Scene::registerDepartment(Department *department)
{
    departments.append(department);
}

void Scene::unregisterDepartment(Department *department)
{
    departments.removeOne(department);
}

void Scene::registerConnection(Connection *connection)
{
    connections.append(connection);
}

void Scene::unregisterConnection(Connection *connection)
{
    connections.removeOne(connection);
}

} // namespace Tavrin
