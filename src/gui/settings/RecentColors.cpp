#include "gui/settings/RecentColors.h"

#include "gui/settings/AppConfig.h"

#include <QSettings>

namespace Tavrin {

namespace {

const char *const k_arrays[2] = {"Stroke", "Fill"};

} // namespace

RecentColors &RecentColors::instance()
{
    static RecentColors colors;
    return colors;
}

RecentColors::RecentColors()
{
    load();
}

void RecentColors::load()
{
    QSettings s(AppConfig::configFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("RecentColours"));
    for (int slot = 0; slot < 2; ++slot) {
        QList<QColor> &list = m_lists[slot];
        list.clear();
        const int size =
            std::min(s.beginReadArray(QLatin1String(k_arrays[slot])), k_maxReadEntries);
        for (int i = 0; i < size; ++i) {
            s.setArrayIndex(i);
            list.append(QColor::fromString(s.value(QStringLiteral("color")).toString()));
        }
        s.endArray();
    }
    s.endGroup();
}

void RecentColors::add(Slot slot, const QColor &color)
{
    if (!color.isValid() || (slot != Stroke && slot != Fill)) {
        return;
    }
    QList<QColor> &list = m_lists[slot];
    const QRgb rgb = color.rgb() & RGB_MASK;
    list.removeIf([rgb](const QColor &entry) { return (entry.rgb() & RGB_MASK) == rgb; });
    list.prepend(color);
    if (list.size() > k_maxColors) {
        list.resize(k_maxColors);
    }
    save();
    emit changed();
}

QList<QColor> RecentColors::colors(Slot slot) const
{
    return slot == Stroke || slot == Fill ? m_lists[slot] : QList<QColor>();
}

void RecentColors::save() const
{
    QSettings s(AppConfig::configFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("RecentColours"));
    for (int slot = 0; slot < 2; ++slot) {
        const QList<QColor> &list = m_lists[slot];
        const QString array = QLatin1String(k_arrays[slot]);
        s.remove(array);
        s.beginWriteArray(array, int(list.size()));
        for (int i = 0; i < list.size(); ++i) {
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("color"), list.at(i).name(QColor::HexArgb));
        }
        s.endArray();
    }
    s.endGroup();
}

} // namespace Tavrin

#include "moc_RecentColors.cpp"
