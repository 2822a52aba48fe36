#include "core/EditableAttribute.h"

#include "core/Attribute.h"

namespace Tavrin {

QString EditableAttribute::displayLabel() const
{
    if (!label.isEmpty() || !attribute) {
        return label;
    }
    return attribute->name();
}

QStringList EditableAttribute::optionTexts() const
{
    if (optionLabels.size() == optionValues.size()) {
        return optionLabels;
    }
    QStringList texts;
    texts.reserve(optionValues.size());
    for (const QVariant &value : optionValues) {
        texts.append(value.toString());
    }
    return texts;
}

} // namespace Tavrin
