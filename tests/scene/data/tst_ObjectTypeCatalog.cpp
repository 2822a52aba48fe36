// Protects the built-in object type catalogue: exact, case-sensitive lookups of colour,
// default stacking order and shown name, and the fixed order of the display categories.

#include "scene/data/ObjectTypeCatalog.h"

#include <QSet>
#include <QTest>

using namespace Tavrin;

class tst_ObjectTypeCatalog : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreCompleteAndOpaque();
    void lookups_data();
    void lookups();
    void shownSource_data();
    void shownSource();
    void categoriesInDisplayOrder();
};

void tst_ObjectTypeCatalog::rowsAreCompleteAndOpaque()
{
    const auto &rows = objectTypeCatalog();
    QCOMPARE(rows.size(), size_t(42));
    QCOMPARE(&objectTypeCatalog(), &rows);
    const QStringList categories = objectTypeCategories();
    QSet<QString> names;
    for (const ObjectTypeMeta &row : rows) {
        QVERIFY2(!names.contains(row.name), qPrintable(row.name));
        names.insert(row.name);
        QVERIFY2(categories.contains(row.category), qPrintable(row.category));
        QCOMPARE(row.colourArgb >> 24, 0xFFu);
        QCOMPARE(objectTypeColourArgb(row.name), row.colourArgb);
    }
    QCOMPARE(rows.front().name, QStringLiteral("Lighting Device"));
    QCOMPARE(rows.back().name, QStringLiteral("Misc Device"));
}

void tst_ObjectTypeCatalog::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<int>("stackOrder");

    QTest::newRow("lighting device") << "Lighting Device" << 0xFFF2B01Eu << 1;
    QTest::newRow("other case") << "lighting device" << 0u << 0;
    QTest::newRow("user type") << "My Widgets" << 0u << 0;
    QTest::newRow("padded") << " Hoist" << 0u << 0;
    QTest::newRow("lighting position pipe") << "Lighting Position (Pipe)" << 0xFFD9962Au << 0;
    QTest::newRow("lighting position ladder") << "Lighting Position (Ladder)" << 0xFFC9882Au << 0;
    QTest::newRow("focus point") << "Focus Point" << 0xFFD4A94Au << 1;
    QTest::newRow("seating aisle") << "Seating Aisle" << 0xFF58AE8Au << -1;
    QTest::newRow("stage deck") << "Stage Deck" << 0xFF4A4A4Au << -1;
    QTest::newRow("straight truss") << "Straight Truss" << 0xFFE0503Au << 0;
    QTest::newRow("cable run is audio") << "Cable Run" << 0xFF5A97E8u << 0;
    QTest::newRow("camera") << "Camera" << 0xFF7E5AD8u << 0;
    QTest::newRow("effect") << "Effect" << 0xFFD94A9Cu << 1;
    QTest::newRow("accessory") << "Accessory" << 0xFFA98B5Au << 1;
    QTest::newRow("power data") << "Power/Data Device" << 0xFF6E7A8Au << 1;
    QTest::newRow("laser") << "Laser" << 0xFF9ACD32u << 1;
    QTest::newRow("control") << "Control Device" << 0xFF22A6A0u << 1;
    QTest::newRow("misc") << "Misc Device" << 0xFFB4B4B4u << 1;
    QTest::newRow("hyphenated seed name") << "Speaker- Active" << 0xFF5290F0u << 0;
    QTest::newRow("shown form is not stored") << "Speaker - Active" << 0u << 0;
}

void tst_ObjectTypeCatalog::lookups()
{
    QFETCH(QString, name);
    QFETCH(quint32, colour);
    QFETCH(int, stackOrder);
    QCOMPARE(objectTypeColourArgb(name), colour);
    QCOMPARE(objectTypeDefaultStackOrder(name), stackOrder);
}

void tst_ObjectTypeCatalog::shownSource_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("insert drop") << "Insert Drop" << "Drop";
    QTest::newRow("insert connection") << "Insert Connection" << "Rigging Connection";
    QTest::newRow("active speaker") << "Speaker- Active" << "Speaker - Active";
    QTest::newRow("passive speaker") << "Speaker- Passive" << "Speaker - Passive";
    QTest::newRow("already shown form") << "Speaker - Active" << "Speaker - Active";
    QTest::newRow("other case") << "insert drop" << "insert drop";
    QTest::newRow("hoist") << "Hoist" << "Hoist";
    QTest::newRow("empty") << "" << "";
}

void tst_ObjectTypeCatalog::shownSource()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(objectTypeShownSource(stored), shown);
}

void tst_ObjectTypeCatalog::categoriesInDisplayOrder()
{
    const QStringList expected{"Lighting", "Rigging",     "Audio",   "Video",
                               "Staging",  "Effects",     "Lasers",  "Accessories",
                               "Control",  "Power/Data", "Misc"};
    QCOMPARE(objectTypeCategories(), expected);
    QCOMPARE(objectTypeCategories(), expected);
}

QTEST_GUILESS_MAIN(tst_ObjectTypeCatalog)
#include "tst_ObjectTypeCatalog.moc"
