#pragma once

// Number reading shared by the glTF readers. Values come from outside files, so every number
// is range-checked as a double before it becomes an integer.

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace Tavrin::GltfJson {

// An index-like member ("mesh", "bufferView", "componentType", ...): an integral number, or
// `fallback` when it is missing, not a number or not integral.
inline qint64 index(const QJsonValue &value, qint64 fallback)
{
    if (!value.isDouble()) {
        return fallback;
    }
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0) {
        return fallback;
    }
    return static_cast<qint64>(d);
}

inline qint64 index(const QJsonObject &object, QLatin1StringView key, qint64 fallback)
{
    return index(object.value(key), fallback);
}

// "count", "byteOffset", "byteLength": a number truncated toward zero, 0 when missing; kept
// as a double so that callers compare it with their limits before any cast.
inline double count(const QJsonObject &object, QLatin1StringView key)
{
    const double d = object.value(key).toDouble(0.0);
    return std::isfinite(d) ? std::trunc(d) : -1.0;
}

} // namespace Tavrin::GltfJson
