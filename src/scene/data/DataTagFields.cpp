#include "scene/data/DataTagFields.h"

#include "core/Attribute.h"
#include "core/DocumentObject.h"

namespace Tavrin {
namespace DataTagFields {

namespace {

struct Hooks
{
    const DocumentObject *(*compositeHost)(const DocumentObject *) = nullptr;
    QString (*display)(const DocumentObject *, const QString &) = nullptr;
};

Hooks s_hooks;

QString folded(const QString &name)
{
    QString out = name.toCaseFolded();
    out.remove(QLatin1Char('_'));
    return out;
}

QString plainText(const DocumentObject *object, const QString &key)
{
    const Attribute *attribute = object->attributeByName(key);
    if (!attribute) {
        return QString();
    }
    const QVariant value = attribute->toVariant();
    if (value.typeId() == QMetaType::Double) {
        return QString::number(value.toDouble(), 'g', 15);
    }
    return value.toString();
}

// The attribute name a field key stands for on the host.
QString resolvedName(const DocumentObject *host, const QString &key)
{
    if (key.startsWith(QLatin1Char('@')) || host->attributeByName(key)) {
        return key;
    }
    const QString wanted = folded(key);
    for (const Attribute *attribute : host->attributes()) {
        const QString name = attribute->name();
        if (folded(name) == wanted) {
            return name;
        }
    }
    return key;
}

const AttributeDefinition *findLeaf(const std::vector<AttributeDefinition> &definitions,
                                    const QString &key, int depth = 0)
{
    if (depth > 64) {
        return nullptr;
    }
    for (const AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            if (const AttributeDefinition *leaf = findLeaf(definition.children, key, depth + 1)) {
                return leaf;
            }
        } else if (definition.key == key) {
            return &definition;
        }
    }
    return nullptr;
}

} // namespace

void setCompositeHostHook(const DocumentObject *(*compositeHost)(const DocumentObject *))
{
    s_hooks.compositeHost = compositeHost;
}

void setDisplayHook(QString (*display)(const DocumentObject *, const QString &))
{
    s_hooks.display = display;
}

const DocumentObject *fieldHost(const DocumentObject *object)
{
    if (!object || !object->schemaDefinitions().empty() || !s_hooks.compositeHost) {
        return object;
    }
    const DocumentObject *host = s_hooks.compositeHost(object);
    return host ? host : object;
}

QString rawValue(const DocumentObject *object, const QString &key, QuantityKind *kind)
{
    if (kind) {
        *kind = QuantityKind::None;
    }
    const DocumentObject *host = fieldHost(object);
    if (!host || key.isEmpty()) {
        return QString();
    }
    const QString name = resolvedName(host, key);
    if (kind && !name.startsWith(QLatin1Char('@'))) {
        if (const AttributeDefinition *leaf = findLeaf(host->schemaDefinitions(), name)) {
            *kind = leaf->quantity;
        }
    }
    if (s_hooks.display) {
        return s_hooks.display(host, name);
    }
    return name.startsWith(QLatin1Char('@')) ? QString() : plainText(host, name);
}

} // namespace DataTagFields
} // namespace Tavrin
