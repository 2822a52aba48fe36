#include "scene/reports/ScheduleQuery.h"

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/DocumentObject.h"
#include "scene/data/Connection.h"
#include "scene/data/DesignLayer.h"
#include "scene/assets/LoadRollup.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/RigMemberObject.h"
#include "scene/reports/ScheduleFields.h"

#include <QStringList>

namespace Tavrin {

using namespace ScheduleEngine;

namespace {

// The truss member whose joints a key about couplers counts: the object itself, or the member
// it is a part of.
const RigMemberObject *rigMemberFor(const DocumentObject *object)
{
    if (const auto *member = qobject_cast<const RigMemberObject *>(object)) {
        return member;
    }
    const auto *scene = qobject_cast<const SceneObject *>(object);
    return scene ? qobject_cast<const RigMemberObject *>(scene->parentGroup().target()) : nullptr;
}

// The fixture whose total weight is asked for: the device itself, or the device whose data
// child the object is.
const LightingDevice *fixtureFor(const DocumentObject *object)
{
    if (const auto *device = qobject_cast<const LightingDevice *>(object)) {
        return device;
    }
    const auto *symbol = qobject_cast<const FixtureSymbol *>(object);
    return symbol ? qobject_cast<const LightingDevice *>(symbol->parentGroup().target()) : nullptr;
}

QString attributeText(const Attribute *attribute)
{
    if (const auto *a = dynamic_cast<const AttributeString *>(attribute)) {
        return a->value();
    }
    if (const auto *a = dynamic_cast<const AttributeFloat *>(attribute)) {
        return formatNumber(a->value());
    }
    if (const auto *a = dynamic_cast<const AttributeInt *>(attribute)) {
        return QString::number(a->value());
    }
    if (const auto *a = dynamic_cast<const AttributeBool *>(attribute)) {
        return a->value() ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    if (const auto *a = dynamic_cast<const AttributeVector *>(attribute)) {
        return QStringLiteral("%1, %2, %3")
            .arg(formatNumber(a->value().x), formatNumber(a->value().y),
                 formatNumber(a->value().z));
    }
    if (const auto *a = dynamic_cast<const AttributeLink *>(attribute)) {
        return linkedLabel(a->target());
    }
    if (const auto *a = dynamic_cast<const AttributeLinkList *>(attribute)) {
        QStringList texts;
        for (const DocumentObject *target : a->targets()) {
            const QString text = linkedLabel(target);
            if (!text.isEmpty()) {
                texts.append(text);
            }
        }
        return texts.join(QLatin1String(", "));
    }
    const QVariant value = attribute->toVariant();
    return value.canConvert<QString>() ? value.toString() : QString();
}

} // namespace

QString ScheduleQuery::attributeDisplay(const DocumentObject *object, const QString &key)
{
    if (!object || key.isEmpty()) {
        return QString();
    }
    if (key.startsWith(QLatin1Char('@'))) {
        if (key == kKeyType) {
            const auto *scene = qobject_cast<const SceneObject *>(object);
            const auto *type =
                scene ? qobject_cast<const ObjectType *>(scene->objectType().target()) : nullptr;
            return type ? type->displayPath() : QString();
        }
        if (key == kKeyLayer) {
            return designLayerName(object);
        }
        if (key == kKeyName) {
            return object->label().value();
        }
        if (key == kKeyCouplers || key == kKeyCouplerCount) {
            const RigMemberObject *member = rigMemberFor(object);
            if (!member) {
                return QString();
            }
            const QStringList labels = member->jointCouplerLabels();
            return key == kKeyCouplers ? labels.join(QLatin1String(", "))
                                       : QString::number(labels.size());
        }
        if (key == kKeyTotalWeight) {
            const LightingDevice *device = fixtureFor(object);
            return device ? formatNumber(LoadRollup::fixtureTotalKg(device)) : QString();
        }
    }
    const Attribute *attribute = object->attributeByName(key);
    return attribute ? attributeText(attribute) : QString();
}

double ScheduleQuery::attributeNumber(const DocumentObject *object, const QString &key, bool *ok)
{
    if (ok) {
        *ok = false;
    }
    if (!object || key.isEmpty()) {
        return 0.0;
    }
    if (key == kKeyCouplerCount) {
        const RigMemberObject *member = rigMemberFor(object);
        if (member && ok) {
            *ok = true;
        }
        return member ? member->jointCouplerLabels().size() : 0.0;
    }
    if (key == kKeyTotalWeight) {
        const LightingDevice *device = fixtureFor(object);
        if (device && ok) {
            *ok = true;
        }
        return device ? LoadRollup::fixtureTotalKg(device) : 0.0;
    }
    if (key == kKeyType || key == kKeyLayer || key == kKeyName || key == kKeyHost ||
        key == kKeyCouplers) {
        return 0.0;
    }
    const Attribute *attribute = object->attributeByName(key);
    double value = 0.0;
    bool found = true;
    if (const auto *a = dynamic_cast<const AttributeInt *>(attribute)) {
        value = a->value();
    } else if (const auto *a = dynamic_cast<const AttributeBool *>(attribute)) {
        value = a->value() ? 1.0 : 0.0;
    } else if (const auto *a = dynamic_cast<const AttributeFloat *>(attribute)) {
        value = a->value();
    } else if (const auto *a = dynamic_cast<const AttributeString *>(attribute)) {
        found = readNumber(a->value(), value);
    } else {
        found = false;
    }
    if (ok) {
        *ok = found;
    }
    return found ? value : 0.0;
}

QString ScheduleQuery::hostName(const DocumentObject *object, Document *document)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    if (!document || !scene) {
        return QString();
    }
    for (const Connection *connection : chainHangingConnectionsOf(document, scene)) {
        if (const DocumentObject *host = connection->toObject().target()) {
            return host->label().value();
        }
    }
    return QString();
}

} // namespace Tavrin
