#include "scene/data/DataTagFields.h"

#include "core/Attribute.h"
#include "core/DocumentObject.h"

namespace Tavrin {
namespace DataTagFields {

namespace {

QString folded(const QString &name)
{
    QString out = name.toCaseFolded();
    out.remove(QLatin1Char('_'));
    return out;
}

QString displayText(const Attribute *attribute)
{
    const QVariant value = attribute->toVariant();
    if (value.typeId() == QMetaType::Double) {
        return QString::number(value.toDouble(), 'g', 15);
    }
    return value.toString();
}

} // namespace

QString rawValue(const DocumentObject *object, const QString &key)
{
    if (!object || key.isEmpty() || key.startsWith(QLatin1Char('@'))) {
        return QString();
    }
    if (const Attribute *exact = object->attributeByName(key)) {
        return displayText(exact);
    }
    const QString wanted = folded(key);
    for (const Attribute *attribute : object->attributes()) {
        if (folded(attribute->name()) == wanted) {
            return displayText(attribute);
        }
    }
    return QString();
}

} // namespace DataTagFields
} // namespace Tavrin
