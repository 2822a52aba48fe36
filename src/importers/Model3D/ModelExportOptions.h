#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Tavrin {

// What a 3D scene export takes: which top-level objects of the canvas, how the file groups
// its parts, and where progress goes. Every list empty and every flag off by default.
struct ModelExportOptions
{
    bool selectionOnly = false;
    QList<UniqueId> selection;
    bool visibleOnly = false;
    QStringList layers;      // design layer names; not empty = the object must be on one
    QStringList departments; // department names; same rule
    QStringList classes;     // object type names or display paths; same rule
    QStringList objectTypes; // persistent type names ("LightingDevice"); same rule
    bool groupByLayer = false;
    std::function<void(const QString &text, double fraction)> progress;
};

} // namespace Tavrin
