#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <cstdint>
#include <functional>

namespace Tavrin {

// Identity of a document object. A default-constructed id is a fresh random UUID so that new
// objects never collide; the null UUID is reserved for "no object" and is only produced
// explicitly (UniqueId::null(), or text that does not parse).
class UniqueId
{
public:
    UniqueId();
    explicit UniqueId(const QUuid &uuid) : m_uuid(uuid) {}

    static UniqueId null() { return UniqueId(QUuid()); }
    // Accepts the text with or without braces; anything unparsable gives the null id.
    static UniqueId fromString(QStringView text);

    // 36 lower-case hexadecimal characters with hyphens, no braces.
    QString toString() const;
    bool isNull() const { return m_uuid.isNull(); }
    const QUuid &uuid() const { return m_uuid; }

    friend bool operator==(const UniqueId &a, const UniqueId &b) { return a.m_uuid == b.m_uuid; }
    friend bool operator!=(const UniqueId &a, const UniqueId &b) { return a.m_uuid != b.m_uuid; }
    friend bool operator<(const UniqueId &a, const UniqueId &b) { return a.m_uuid < b.m_uuid; }

private:
    QUuid m_uuid;
};

inline size_t qHash(const UniqueId &id, size_t seed = 0) noexcept
{
    return qHash(id.uuid(), seed);
}

} // namespace Tavrin

template <> struct std::hash<Tavrin::UniqueId>
{
    size_t operator()(const Tavrin::UniqueId &id) const noexcept
    {
        return static_cast<size_t>(static_cast<std::uint32_t>(qHash(id.uuid(), 0)));
    }
};

Q_DECLARE_METATYPE(Tavrin::UniqueId)
