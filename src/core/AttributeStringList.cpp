#include "core/AttributeStringList.h"

#include <QVariantList>

namespace Tavrin {

void AttributeStringList::setValue(const std::vector<QString> &value)
{
    if (value == m_value) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeStringList::toVariant() const
{
    QVariantList list;
    list.reserve(qsizetype(m_value.size()));
    for (const auto &element : m_value) {
        list.append(QVariant(element));
    }
    return list;
}

void AttributeStringList::fromVariant(const QVariant &value)
{
    const QVariantList list = value.toList();
    m_value.clear();
    m_value.reserve(size_t(list.size()));
    for (const QVariant &element : list) {
        m_value.push_back(element.toString());
    }
}

QString AttributeStringList::typeName() const
{
    return QStringLiteral("AttributeStringList");
}

std::unique_ptr<Attribute> AttributeStringList::clone() const
{
    return std::make_unique<AttributeStringList>(m_value);
}

} // namespace Tavrin
