#pragma once

// A small show for the report tests: object types (a lighting tree, a truss tree filed under
// its equipment group), layers, departments, fixtures whose values live on their data child,
// plain equipment, a pipe the fixtures hang on and rig members joined through a coupler.

#include "core/AttributeDefinition.h"
#include "core/Document.h"
#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigMemberObject.h"
#include "scene/reports/SceneReportTypes.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace ReportTest {

using namespace Tavrin;

inline void registerAll()
{
    QStandardPaths::setTestModeEnabled(true);
    registerSceneDataTypes();
    registerSceneObjectTypes();
    registerPrimitiveTypes();
    registerSceneReportTypes();
}

inline AttributeDefinition leaf(const char *key, AttributeType type, const char *label = "",
                                QuantityKind kind = QuantityKind::None)
{
    AttributeDefinition definition;
    definition.key = QString::fromUtf8(key);
    definition.label = QString::fromUtf8(label);
    definition.type = type;
    definition.quantity = kind;
    return definition;
}

// The schema of the fixtures: a group holding the patch values, then loose leaves.
inline std::vector<AttributeDefinition> fixtureSchema()
{
    AttributeDefinition patch;
    patch.key = QStringLiteral("patch");
    patch.label = QStringLiteral("Patch");
    patch.children = {leaf("universe", AttributeType::Int, "Universe"),
                      leaf("address", AttributeType::Int, "Address"),
                      leaf("channel", AttributeType::Text, "Channel")};
    return {patch,
            leaf("unitNumber", AttributeType::Text, "Unit"),
            leaf("manufacturer", AttributeType::Text, "Make"),
            leaf("model", AttributeType::Text, "Model"),
            leaf("purpose", AttributeType::Text, "Purpose"),
            leaf("mode", AttributeType::Text, "Mode"),
            leaf("colour", AttributeType::Text, "Colour"),
            leaf("clampCount", AttributeType::Int, "Clamp Count"),
            leaf("weight", AttributeType::Float, "Weight", QuantityKind::Weight),
            leaf("beamLength", AttributeType::Float, "", QuantityKind::Length),
            leaf("Wattage", AttributeType::Float, "Wattage", QuantityKind::Power)};
}

inline void setValues(DocumentObject *object, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (Attribute *attribute = object->attributeByName(it.key())) {
            attribute->fromVariant(it.value());
        }
    }
}

class Scene
{
public:
    Scene()
    {
        lighting = static_cast<ObjectType *>(doc.addObjectType(QStringLiteral("Lighting")));
        movingLight = static_cast<ObjectType *>(
            doc.addObjectTypePath(QStringLiteral("Moving Light"), lighting));
        lightingDevice =
            static_cast<ObjectType *>(doc.addObjectType(QStringLiteral("Lighting Device")));
        straightTruss = static_cast<ObjectType *>(
            doc.addObjectTypePath(QStringLiteral("Truss-Straight Truss")));
        stage = static_cast<DesignLayer *>(doc.addDesignLayer(QStringLiteral("Stage")));
        rig = static_cast<DesignLayer *>(doc.addDesignLayer(QStringLiteral("Rig")));
        lx = static_cast<Department *>(doc.addDepartment(QStringLiteral("LX")));
        doc.setActiveObjectType(nullptr);
        doc.setActiveDepartment(nullptr);
    }

    // A fixture: the device is the row; its schema values live on its data child.
    LightingDevice *addFixture(const QString &label, ObjectType *type, DesignLayer *layer,
                               const QVariantMap &values)
    {
        auto *device = doc.addObject<LightingDevice>(layer, type);
        device->label().setValue(label);
        auto *symbol =
            static_cast<FixtureSymbol *>(doc.addObject(std::make_unique<FixtureSymbol>()));
        symbol->applySchema(fixtureSchema());
        setValues(symbol, values);
        device->children().addLink(symbol);
        symbol->parentGroup().setLink(device);
        return device;
    }

    // Plain equipment carrying the same schema on itself.
    EquipmentObject *addEquipment(const QString &label, ObjectType *type, DesignLayer *layer,
                                  const QVariantMap &values)
    {
        auto *equipment = doc.addObject<EquipmentObject>(layer, type);
        equipment->label().setValue(label);
        equipment->applySchema(fixtureSchema());
        setValues(equipment, values);
        return equipment;
    }

    void hang(SceneObject *object, DocumentObject *on)
    {
        auto *connection = static_cast<Connection *>(doc.addObject(std::make_unique<Connection>()));
        connection->connectionType().setValue(QStringLiteral("hanging"));
        connection->fromObject().setLink(object);
        connection->toObject().setLink(on);
    }

    Document doc;
    ObjectType *lighting = nullptr;
    ObjectType *movingLight = nullptr;
    ObjectType *lightingDevice = nullptr;
    ObjectType *straightTruss = nullptr;
    DesignLayer *stage = nullptr;
    DesignLayer *rig = nullptr;
    Department *lx = nullptr;
};

} // namespace ReportTest
