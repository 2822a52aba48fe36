#include "core/VariantCompare.h"

#include <QVariantList>
#include <QVariantMap>
#include <QVariantHash>

#include <cmath>

namespace Tavrin {

namespace {

enum class NumberKind { None, Signed, Unsigned, Floating };

NumberKind numberKind(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return NumberKind::Signed;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return NumberKind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberKind::Floating;
    default:
        return NumberKind::None;
    }
}

bool numbersEqual(const QVariant &a, NumberKind ka, const QVariant &b, NumberKind kb)
{
    if (ka == NumberKind::Floating || kb == NumberKind::Floating) {
        // NaN != NaN falls out of IEEE comparison.
        return a.toDouble() == b.toDouble();
    }
    if (ka == NumberKind::Signed && kb == NumberKind::Signed) {
        return a.toLongLong() == b.toLongLong();
    }
    if (ka == NumberKind::Unsigned && kb == NumberKind::Unsigned) {
        return a.toULongLong() == b.toULongLong();
    }
    const QVariant &s = ka == NumberKind::Signed ? a : b;
    const QVariant &u = ka == NumberKind::Signed ? b : a;
    const qlonglong sv = s.toLongLong();
    return sv >= 0 && static_cast<qulonglong>(sv) == u.toULongLong();
}

template <typename Map>
bool mapsEqual(const Map &a, const Map &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || !variantsEqual(it.value(), other.value())) {
            return false;
        }
    }
    return true;
}

} // namespace

bool variantsEqual(const QVariant &a, const QVariant &b)
{
    const NumberKind ka = numberKind(a);
    const NumberKind kb = numberKind(b);
    if (ka != NumberKind::None && kb != NumberKind::None) {
        return numbersEqual(a, ka, b, kb);
    }
    if (a.metaType() != b.metaType()) {
        return false;
    }
    if (!a.isValid()) {
        return true;
    }
    switch (a.metaType().id()) {
    case QMetaType::QVariantList: {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size()) {
            return false;
        }
        for (qsizetype i = 0; i < la.size(); ++i) {
            if (!variantsEqual(la.at(i), lb.at(i))) {
                return false;
            }
        }
        return true;
    }
    case QMetaType::QVariantMap:
        return mapsEqual(a.toMap(), b.toMap());
    case QMetaType::QVariantHash:
        return mapsEqual(a.toHash(), b.toHash());
    default:
        return a == b;
    }
}

} // namespace Tavrin
