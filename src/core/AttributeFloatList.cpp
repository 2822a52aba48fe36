#include "core/AttributeFloatList.h"

#include <QVariantList>

namespace Tavrin {

void AttributeFloatList::setValue(const std::vector<double> &value)
{
    if (value == m_value) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeFloatList::toVariant() const
{
    QVariantList list;
    list.reserve(qsizetype(m_value.size()));
    for (const auto &element : m_value) {
        list.append(QVariant(element));
    }
    return list;
}

void AttributeFloatList::fromVariant(const QVariant &value)
{
    const QVariantList list = value.toList();
    m_value.clear();
    m_value.reserve(size_t(list.size()));
    for (const QVariant &element : list) {
        m_value.push_back(element.toDouble());
    }
}

QString AttributeFloatList::typeName() const
{
    return QStringLiteral("AttributeFloatList");
}

std::unique_ptr<Attribute> AttributeFloatList::clone() const
{
    return std::make_unique<AttributeFloatList>(m_value);
}

} // namespace Tavrin
