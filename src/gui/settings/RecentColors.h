#pragma once

#include <QColor>
#include <QList>
#include <QObject>

#include <array>

namespace Tavrin {

// The colours the user applied last, one list for strokes and one for fills, newest first, for
// the swatch rows of the appearance editors. Kept in group "RecentColours" of config.ini.
class RecentColors : public QObject
{
    Q_OBJECT

public:
    enum Slot { Stroke = 0, Fill = 1 };

    static constexpr int k_maxColors = 10;
    // Arrays read from the file are cut to this many entries (the file is user-writable).
    static constexpr int k_maxReadEntries = 1000;

    static RecentColors &instance();

    void load();
    void add(Slot slot, const QColor &color);
    QList<QColor> colors(Slot slot) const;

signals:
    void changed();

private:
    RecentColors();
    void save() const;

    std::array<QList<QColor>, 2> m_lists;
};

} // namespace Tavrin
