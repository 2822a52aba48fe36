#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QWidget;

namespace Tavrin {

// Reading and fitting saved dock arrangements (the XML that ads::CDockManager::saveState
// writes, plain or in qCompress form) without a dock manager: the size an arrangement was
// made for, its rescaling to another size, and the choice among the baked arrangements the
// application carries. Nothing here touches widgets other than to read a size.

// The largest splitter size a rescale writes and a size estimate sums to: sizes come from
// files the user can edit.
inline constexpr qint64 MaxDockStateSize = 1000000;

// The XML of a state: the bytes themselves when they begin "<?xml", else their qUncompress.
QByteArray dockStateXml(const QByteArray &state);

// Width = the sum of the outermost "|" splitter's sizes, height = that of the outermost "-"
// splitter, in containers that do not float; -1 for a missing orientation, (-1, -1) for
// malformed XML.
QSize dockStateAuthoredSize(const QByteArray &xml);

// The state rewritten so its main-window splitter sizes fit target; the state unchanged when
// it cannot be read or gives no size to scale from.
QByteArray rescaleDockState(const QByteArray &state, const QSize &target);

// The dock manager's size, or the primary screen's available size when there is no manager or
// either side is below 200 pixels.
QSize dockTargetSize(const QWidget *dockManager);

// The bytes (as stored) of the "*.dat" arrangement in folder whose authored width is closest
// to target's, then its height; empty when none can be read.
QByteArray bestBakedDockLayout(const QSize &target, QString *chosenPath = nullptr,
                               const QString &folder = QStringLiteral(":/layouts"));

} // namespace Tavrin
