#include "core/AttributeVectorList.h"

#include <QByteArray>
#include <QVariantList>
#include <QtEndian>

#include <cstring>

namespace Tavrin {

namespace {

bool sameVectors(const std::vector<glm::dvec3> &a, const std::vector<glm::dvec3> &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].x == b[i].x && a[i].y == b[i].y && a[i].z == b[i].z)) {
            return false;
        }
    }
    return true;
}

double readLittleEndianDouble(const char *bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void AttributeVectorList::setValue(const std::vector<glm::dvec3> &value)
{
    if (sameVectors(value, m_value)) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeVectorList::toVariant() const
{
    QVariantList list;
    list.reserve(qsizetype(m_value.size()));
    for (const glm::dvec3 &v : m_value) {
        list.append(QVariant(QVariantList{v.x, v.y, v.z}));
    }
    return list;
}

void AttributeVectorList::fromVariant(const QVariant &value)
{
    m_value.clear();
    if (value.metaType().id() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        if (bytes.size() % 24 != 0) {
            return;
        }
        m_value.reserve(size_t(bytes.size() / 24));
        for (qsizetype at = 0; at < bytes.size(); at += 24) {
            const char *p = bytes.constData() + at;
            m_value.emplace_back(readLittleEndianDouble(p), readLittleEndianDouble(p + 8),
                                 readLittleEndianDouble(p + 16));
        }
        return;
    }
    const QVariantList list = value.toList();
    m_value.reserve(size_t(list.size()));
    for (const QVariant &element : list) {
        const QVariantList xyz = element.toList();
        if (xyz.size() >= 3) {
            m_value.emplace_back(xyz.at(0).toDouble(), xyz.at(1).toDouble(), xyz.at(2).toDouble());
        }
    }
}

QString AttributeVectorList::typeName() const
{
    return QStringLiteral("AttributeVectorList");
}

std::unique_ptr<Attribute> AttributeVectorList::clone() const
{
    return std::make_unique<AttributeVectorList>(m_value);
}

} // namespace Tavrin
