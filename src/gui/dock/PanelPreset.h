#pragma once

#include <QByteArray>
#include <QString>

namespace Tavrin {

// A named arrangement the user saved: the main window's saved geometry and its dock state.
struct PanelPreset
{
    QString name;
    QByteArray geometry;
    QByteArray state;
};

} // namespace Tavrin
