#include "scene/data/ObjectTypeCatalog.h"

#include <QHash>

namespace Tavrin {

namespace {

constexpr quint32 opaque(quint32 rgb)
{
    return 0xFF000000u | rgb;
}

std::vector<ObjectTypeMeta> buildCatalog()
{
    struct Row
    {
        const char *name;
        const char *category;
        quint32 rgb;
    };
    // Grouped as the library lists them; the display order of categories is separate.
    static const Row rows[] = {
        {"Lighting Device", "Lighting", 0xf2b01e},
        {"Lighting Accessory", "Lighting", 0xe8a83c},
        {"Lighting Position (Pipe)", "Lighting", 0xd9962a},
        {"Lighting Position (Ladder)", "Lighting", 0xc9882a},
        {"GDTF Fixture Definition", "Lighting", 0xe0c25a},
        {"Focus Point", "Lighting", 0xd4a94a},
        {"Straight Truss", "Rigging", 0xe0503a},
        {"Truss Corner", "Rigging", 0xd64535},
        {"Circular Truss", "Rigging", 0xe86048},
        {"Truss Hinge", "Rigging", 0xc74a38},
        {"Truss Accessory", "Rigging", 0xcc5a3e},
        {"Truss Cross-Section", "Rigging", 0xb84632},
        {"Hoist", "Rigging", 0xe67348},
        {"Hoist Origin", "Rigging", 0xcf6242},
        {"House Rigging Point", "Rigging", 0xd14c4c},
        {"Insert Connection", "Rigging", 0xc25a4a},
        {"Insert Drop", "Rigging", 0xb85040},
        {"Speaker", "Audio", 0x3e82e0},
        {"Speaker- Passive", "Audio", 0x3474c8},
        {"Speaker- Active", "Audio", 0x5290f0},
        {"Speaker Frame", "Audio", 0x3a5fb8},
        {"Speaker Array", "Audio", 0x4a6fd0},
        {"Cable Run", "Audio", 0x5a97e8},
        {"LED Panel", "Video", 0xb070e8},
        {"Curved LED Panel", "Video", 0xc084f0},
        {"LED Screen", "Video", 0x9b5ce0},
        {"Projector", "Video", 0x8a6be0},
        {"Video Screen", "Video", 0xa85cd0},
        {"Camera", "Video", 0x7e5ad8},
        {"Stage Deck", "Staging", 0x4a4a4a},
        {"Custom Stage Piece", "Staging", 0x4a4a4a},
        {"Stage Ramp", "Staging", 0x4a4a4a},
        {"Stage Steps", "Staging", 0x4a4a4a},
        {"Soft Goods", "Staging", 0x5c9e52},
        {"Seating Section", "Staging", 0x3c9878},
        {"Seating Aisle", "Staging", 0x58ae8a},
        {"Effect", "Effects", 0xd94a9c},
        {"Accessory", "Accessories", 0xa98b5a},
        {"Power/Data Device", "Power/Data", 0x6e7a8a},
        {"Laser", "Lasers", 0x9acd32},
        {"Control Device", "Control", 0x22a6a0},
        {"Misc Device", "Misc", 0xb4b4b4},
    };
    std::vector<ObjectTypeMeta> catalog;
    catalog.reserve(std::size(rows));
    for (const Row &row : rows) {
        catalog.push_back({QString::fromLatin1(row.name), QString::fromLatin1(row.category),
                           opaque(row.rgb)});
    }
    return catalog;
}

int stackOrderOfRow(const ObjectTypeMeta &row)
{
    const QString &category = row.category;
    if (category == QLatin1String("Staging")) {
        return -1;
    }
    if (category == QLatin1String("Lighting")) {
        return row.name.startsWith(QLatin1String("Lighting Position")) ? 0 : 1;
    }
    static const QLatin1String raised[] = {
        QLatin1String("Effects"), QLatin1String("Lasers"),     QLatin1String("Accessories"),
        QLatin1String("Control"), QLatin1String("Power/Data"), QLatin1String("Misc"),
    };
    for (const QLatin1String &name : raised) {
        if (category == name) {
            return 1;
        }
    }
    return 0;
}

const QHash<QString, quint32> &colourByName()
{
    static const QHash<QString, quint32> table = [] {
        QHash<QString, quint32> hash;
        for (const ObjectTypeMeta &row : objectTypeCatalog()) {
            hash.insert(row.name, row.colourArgb);
        }
        return hash;
    }();
    return table;
}

// Only the non-zero orders are kept; a miss means 0.
const QHash<QString, int> &stackOrderByName()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> hash;
        for (const ObjectTypeMeta &row : objectTypeCatalog()) {
            if (const int order = stackOrderOfRow(row); order != 0) {
                hash.insert(row.name, order);
            }
        }
        return hash;
    }();
    return table;
}

} // namespace

const std::vector<ObjectTypeMeta> &objectTypeCatalog()
{
    static const std::vector<ObjectTypeMeta> catalog = buildCatalog();
    return catalog;
}

QStringList objectTypeCategories()
{
    return {QStringLiteral("Lighting"), QStringLiteral("Rigging"),    QStringLiteral("Audio"),
            QStringLiteral("Video"),    QStringLiteral("Staging"),    QStringLiteral("Effects"),
            QStringLiteral("Lasers"),   QStringLiteral("Accessories"), QStringLiteral("Control"),
            QStringLiteral("Power/Data"), QStringLiteral("Misc")};
}

quint32 objectTypeColourArgb(const QString &name)
{
    return colourByName().value(name, 0u);
}

int objectTypeDefaultStackOrder(const QString &name)
{
    return stackOrderByName().value(name, 0);
}

QString objectTypeShownSource(const QString &name)
{
    static const QLatin1String shown[][2] = {
        {QLatin1String("Insert Connection"), QLatin1String("Rigging Connection")},
        {QLatin1String("Insert Drop"), QLatin1String("Drop")},
        {QLatin1String("Speaker- Passive"), QLatin1String("Speaker - Passive")},
        {QLatin1String("Speaker- Active"), QLatin1String("Speaker - Active")},
    };
    for (const auto &pair : shown) {
        if (name == pair[0]) {
            return QString(pair[1]);
        }
    }
    return name;
}

} // namespace Tavrin
