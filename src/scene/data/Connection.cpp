#include "scene/data/Connection.h"

namespace Tavrin {

Connection::Connection()
{
    addAttribute(&m_fromObject, QStringLiteral("FromObject"));
    addAttribute(&m_toObject, QStringLiteral("ToObject"));
    addAttribute(&m_connectionType, QStringLiteral("ConnectionType"));
    addAttribute(&m_fromPoint, QStringLiteral("FromPoint"));
    addAttribute(&m_toPoint, QStringLiteral("ToPoint"));
}

Connection::~Connection() = default;

QString Connection::typeName() const
{
    return QStringLiteral("Connection");
}

void Connection::recompute() {}

void Connection::onReferencedObjectRemoved(DocumentObject *removed)
{
    DocumentObject::onReferencedObjectRemoved(removed);
    if (!removed) {
        return;
    }
    const UniqueId removedId = removed->id();
    if (m_fromObject.targetId() == removedId) {
        m_fromObject.setLink(nullptr);
    }
    if (m_toObject.targetId() == removedId) {
        m_toObject.setLink(nullptr);
    }
}

} // namespace Tavrin
