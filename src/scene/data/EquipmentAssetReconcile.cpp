#include "scene/data/EquipmentAssetReconcile.h"

#include <QElapsedTimer>
#include <QString>
#include <QtDebug>

namespace Tavrin::EquipmentAsset {

bool reconcileAfterLoad(Document *document)
{
    if (!document) {
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // No older equipment form and no placed equipment instance exists in this build yet, so
    // there is nothing to migrate or reconcile.
    const bool changed = false;
    if (qEnvironmentVariableIntValue("TAVRIN_TRACE_STORELOAD") != 0) {
        qDebug().noquote() << QStringLiteral("reconcile-assets detail: total %1 ms")
                                  .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 2);
    }
    return changed;
}

} // namespace Tavrin::EquipmentAsset
