#pragma once

#include <QUuid>

namespace Tavrin {

// Key of a canvas record: the id of the document object (or object part) it draws. The
// renderer needs only hashing, equality and the text form, so it stays on the plain UUID type
// that the document's object ids are made of; nothing here reaches into the document kernel.
using CanvasId = QUuid;

inline QString canvasIdText(const CanvasId &id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace Tavrin
