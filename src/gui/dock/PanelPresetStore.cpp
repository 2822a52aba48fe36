#include "gui/dock/PanelPresetStore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace Tavrin {

namespace {

const QString LegacyKey = QStringLiteral("panelPresets");

} // namespace

PanelPresetStore::PanelPresetStore(const QString &folder) : m_folder(folder) {}

QString PanelPresetStore::defaultFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                           QStringLiteral("/panel presets");
    QDir().mkpath(folder);
    return folder;
}

bool PanelPresetStore::isReservedName(const QString &name)
{
    return name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

QStringList PanelPresetStore::fileNamesFor(const QList<PanelPreset> &presets)
{
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"/\\\\|?*[:cntrl:]]"));
    QSet<QString> used;
    QStringList names;
    for (const PanelPreset &p : presets) {
        QString base = QString(p.name).replace(unsafe, QStringLiteral("_")).trimmed();
        if (base.isEmpty()) {
            base = QStringLiteral("preset");
        }
        QString candidate = base;
        for (int k = 2; used.contains(candidate.toLower()); ++k) {
            candidate = base + QStringLiteral(" (%1)").arg(k);
        }
        used.insert(candidate.toLower());
        names.append(candidate + QStringLiteral(".pre"));
    }
    return names;
}

QList<PanelPreset> PanelPresetStore::readFiles() const
{
    QList<PanelPreset> presets;
    const QDir dir(m_folder);
    const QStringList files = dir.entryList({QStringLiteral("*.pre")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        QDataStream in(&file);
        in.setVersion(QDataStream::Qt_6_0);
        in.setByteOrder(QDataStream::BigEndian);
        quint32 magic = 0;
        quint16 version = 0;
        in >> magic >> version;
        if (in.status() != QDataStream::Ok || magic != Magic || version > FormatVersion) {
            continue;
        }
        PanelPreset p;
        in >> p.name >> p.geometry >> p.state;
        if (in.status() != QDataStream::Ok) {
            p.name.clear();
        }
        if (!p.name.isEmpty()) {
            presets.append(p);
        }
    }
    return presets;
}

QList<PanelPreset> PanelPresetStore::read(QSettings &legacy) const
{
    QList<PanelPreset> presets = readFiles();
    if (!presets.isEmpty()) {
        return presets;
    }
    const int count = legacy.beginReadArray(LegacyKey);
    for (int i = 0; i < count; ++i) {
        legacy.setArrayIndex(i);
        PanelPreset p;
        p.name = legacy.value(QStringLiteral("name")).toString();
        p.geometry = legacy.value(QStringLiteral("geometry")).toByteArray();
        p.state = legacy.value(QStringLiteral("state")).toByteArray();
        if (!p.name.isEmpty()) {
            presets.append(p);
        }
    }
    legacy.endArray();
    // The old array goes only once its presets are files: a failed write keeps it for later.
    if (!presets.isEmpty() && write(presets)) {
        legacy.remove(LegacyKey);
    }
    return presets;
}

QList<PanelPreset> PanelPresetStore::read() const
{
    QSettings legacy;
    return read(legacy);
}

bool PanelPresetStore::write(const QList<PanelPreset> &presets, QString *errorText) const
{
    QDir dir(m_folder);
    if (!dir.exists() && !QDir().mkpath(m_folder)) {
        if (errorText) {
            *errorText = QStringLiteral("Cannot create the folder %1.").arg(m_folder);
        }
        return false;
    }
    const QStringList names = fileNamesFor(presets);
    QString failure;
    for (int i = 0; i < presets.size(); ++i) {
        const PanelPreset &p = presets.at(i);
        QSaveFile file(dir.filePath(names.at(i)));
        if (!file.open(QIODevice::WriteOnly)) {
            failure = file.errorString();
            continue;
        }
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_0);
        out.setByteOrder(QDataStream::BigEndian);
        out << Magic << FormatVersion << p.name << p.geometry << p.state;
        if (out.status() != QDataStream::Ok || !file.commit()) {
            failure = file.errorString();
        }
    }
    if (!failure.isEmpty()) {
        if (errorText) {
            *errorText = failure;
        }
        return false;
    }
    const QSet<QString> wanted(names.cbegin(), names.cend());
    for (const QString &name : dir.entryList({QStringLiteral("*.pre")}, QDir::Files)) {
        if (!wanted.contains(name)) {
            dir.remove(name);
        }
    }
    return true;
}

} // namespace Tavrin
