#pragma once

#include <QPointF>
#include <QtGlobal>

namespace Tavrin {

// One handle a vertex-editing tool shows on a plan object, in the object's local plane.
struct EditHandle
{
    qint32 index = 0; // passed back to moveEditVertex
    QPointF position;
    bool removable = false;

    friend bool operator==(const EditHandle &, const EditHandle &) = default;
};

} // namespace Tavrin
