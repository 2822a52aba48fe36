#include "scene/data/EquipmentAsset.h"

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeIntList.h"
#include "core/AttributeString.h"
#include "core/AttributeStringList.h"
#include "core/DocumentObject.h"

namespace Tavrin::EquipmentAsset {

namespace {

const AttributeDefinition *firstLeaf(const std::vector<AttributeDefinition> &schema,
                                     const QString &key)
{
    for (const AttributeDefinition &definition : schema) {
        if (definition.children.empty()) {
            if (definition.key == key) {
                return &definition;
            }
        } else if (const AttributeDefinition *found = firstLeaf(definition.children, key)) {
            return found;
        }
    }
    return nullptr;
}

bool isList(const QVariant &value)
{
    const int id = value.typeId();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}

template<typename T, typename Convert>
std::vector<T> listOf(const QVariant &value, Convert convert)
{
    std::vector<T> result;
    for (const QVariant &element : value.toList()) {
        result.push_back(convert(element));
    }
    return result;
}

template<typename A, typename V>
void setIfChanged(A *attribute, const V &value)
{
    if (!(attribute->value() == value)) {
        attribute->setValue(value);
    }
}

} // namespace

int ownershipScope(const std::vector<AttributeDefinition> &schema, const QString &key)
{
    if ((key == QLatin1String("partNumber") || key == QLatin1String("itemCode")
         || key == QLatin1String("model"))
        && firstLeaf(schema, QStringLiteral("finishes"))) {
        return 0;
    }
    const AttributeDefinition *leaf = firstLeaf(schema, key);
    return leaf ? int(leaf->scope) : 0;
}

bool setBagValue(DocumentObject *object, const QString &key, const QVariant &value)
{
    if (!object) {
        return false;
    }
    Attribute *attribute = object->attributeByName(key);
    if (auto *a = dynamic_cast<AttributeFloat *>(attribute)) {
        setIfChanged(a, value.toDouble());
    } else if (auto *a = dynamic_cast<AttributeBool *>(attribute)) {
        setIfChanged(a, value.toBool());
    } else if (auto *a = dynamic_cast<AttributeInt *>(attribute)) {
        setIfChanged(a, qint32(value.toInt()));
    } else if (auto *a = dynamic_cast<AttributeString *>(attribute)) {
        setIfChanged(a, value.toString());
    } else if (auto *a = dynamic_cast<AttributeFloatList *>(attribute); a && isList(value)) {
        setIfChanged(a, listOf<double>(value, [](const QVariant &v) { return v.toDouble(); }));
    } else if (auto *a = dynamic_cast<AttributeIntList *>(attribute); a && isList(value)) {
        setIfChanged(a, listOf<qint32>(value, [](const QVariant &v) { return qint32(v.toInt()); }));
    } else if (auto *a = dynamic_cast<AttributeStringList *>(attribute); a && isList(value)) {
        setIfChanged(a, listOf<QString>(value, [](const QVariant &v) { return v.toString(); }));
    } else {
        return false;
    }
    return true;
}

} // namespace Tavrin::EquipmentAsset
