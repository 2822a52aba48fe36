#pragma once

#include "gui/dock/PanelPreset.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

namespace Tavrin {

// The user's panel presets, one "*.pre" file each in one folder: magic "TAVP", version 1,
// then name, window geometry and dock state in QDataStream's Qt 6.0 big-endian form. Nothing
// is cached; every call reads or writes the folder afresh. Writing never removes a preset
// file before the new set is safely on disk.
class PanelPresetStore
{
public:
    static constexpr quint32 Magic = 0x54415650;
    static constexpr quint16 FormatVersion = 1;

    explicit PanelPresetStore(const QString &folder);

    // "panel presets" in the application's configuration folder, created when missing.
    static QString defaultFolder();
    // "Default", in any case, names the built-in arrangement and is never a preset's name.
    static bool isReservedName(const QString &name);
    // File names (with ".pre") for the presets in order: unsafe characters become "_",
    // an empty result "preset", and names equal without regard to case get " (2)", " (3)"...
    static QStringList fileNamesFor(const QList<PanelPreset> &presets);

    QString folder() const { return m_folder; }

    // Presets of the folder by file name. When the folder has none, the older array
    // "panelPresets" of legacy is read, written as files and removed from legacy.
    QList<PanelPreset> read(QSettings &legacy) const;
    QList<PanelPreset> read() const;

    // Writes every preset, then deletes the "*.pre" files no preset uses any more. False (and
    // nothing deleted) when a file could not be written.
    bool write(const QList<PanelPreset> &presets, QString *errorText = nullptr) const;

private:
    QList<PanelPreset> readFiles() const;

    QString m_folder;
};

} // namespace Tavrin
