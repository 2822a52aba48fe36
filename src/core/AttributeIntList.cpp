#include "core/AttributeIntList.h"

#include <QVariantList>

namespace Tavrin {

void AttributeIntList::setValue(const std::vector<qint32> &value)
{
    if (value == m_value) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeIntList::toVariant() const
{
    QVariantList list;
    list.reserve(qsizetype(m_value.size()));
    for (const auto &element : m_value) {
        list.append(QVariant(element));
    }
    return list;
}

void AttributeIntList::fromVariant(const QVariant &value)
{
    const QVariantList list = value.toList();
    m_value.clear();
    m_value.reserve(size_t(list.size()));
    for (const QVariant &element : list) {
        m_value.push_back(element.toInt());
    }
}

QString AttributeIntList::typeName() const
{
    return QStringLiteral("AttributeIntList");
}

std::unique_ptr<Attribute> AttributeIntList::clone() const
{
    return std::make_unique<AttributeIntList>(m_value);
}

} // namespace Tavrin
