// Guards the asset folder catalogue: folder paths imply their ancestors, renames and deletes
// carry items, nested folders and colours along, and the JSON form reads back to the same state.
#include "storage/DocumentAssetCatalog.h"

#include <QtTest>

using Tavrin::AssetCatalogEntry;
using Tavrin::DocumentAssetCatalog;

namespace {

DocumentAssetCatalog catalogOf(const QString &json)
{
    DocumentAssetCatalog catalog;
    catalog.fromJson(json);
    return catalog;
}

// The fixture the rename and delete tables start from.
const QString kFixture = QStringLiteral(
    R"({"folders":["A","A/B","AB","Q"],"folderColours":{"A/B":-65536,"Q":5},)"
    R"("items":{"i1":{"folder":"A/B","colour":7},"i2":{"folder":"A"},"i3":{"folder":"AB"},)"
    R"("i4":{"folder":"B/x"}}})");

} // namespace

class tst_DocumentAssetCatalog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folders_data();
    void folders();
    void renameFolder_data();
    void renameFolder();
    void deleteFolder_data();
    void deleteFolder();
    void folderColourZeroRemovesOnlyTheColour();
    void jsonRoundTrip();
    void jsonWritesSignedColoursCompactly();
    void fromJsonSkipsWhatItCannotRead_data();
    void fromJsonSkipsWhatItCannotRead();
};

void tst_DocumentAssetCatalog::folders_data()
{
    QTest::addColumn<QStringList>("explicitFolders");
    QTest::addColumn<QStringList>("itemFolders");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QStringList() << QStringList() << QStringList();
    QTest::newRow("item implies ancestors")
        << QStringList() << QStringList{QStringLiteral("A/B/C")}
        << QStringList{QStringLiteral("A"), QStringLiteral("A/B"), QStringLiteral("A/B/C")};
    QTest::newRow("upper case sorts first")
        << QStringList{QStringLiteral("a"), QStringLiteral("B")} << QStringList()
        << QStringList{QStringLiteral("B"), QStringLiteral("a")};
    QTest::newRow("stray slashes dropped")
        << QStringList{QStringLiteral("/A//B/")} << QStringList()
        << QStringList{QStringLiteral("A"), QStringLiteral("A/B")};
    QTest::newRow("no duplicates, case kept apart")
        << QStringList{QStringLiteral("A/B"), QStringLiteral("a")}
        << QStringList{QStringLiteral("A"), QStringLiteral("A/B"), QString()}
        << QStringList{QStringLiteral("A"), QStringLiteral("A/B"), QStringLiteral("a")};
}

void tst_DocumentAssetCatalog::folders()
{
    QFETCH(QStringList, explicitFolders);
    QFETCH(QStringList, itemFolders);
    QFETCH(QStringList, expected);

    DocumentAssetCatalog catalog;
    for (const QString &folder : explicitFolders) {
        catalog.explicitFolders().insert(folder);
    }
    for (int i = 0; i < itemFolders.size(); ++i) {
        catalog.items()[QString::number(i)].folder = itemFolders[i];
    }
    QCOMPARE(catalog.folders(), expected);
}

void tst_DocumentAssetCatalog::renameFolder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("expected"); // empty: unchanged

    QTest::newRow("empty from") << QString() << QStringLiteral("C") << false << QString();
    QTest::newRow("empty to") << QStringLiteral("A") << QString() << false << QString();
    QTest::newRow("same name") << QStringLiteral("A") << QStringLiteral("A") << false << QString();
    QTest::newRow("target exists only as ancestor")
        << QStringLiteral("A") << QStringLiteral("B") << false << QString();
    QTest::newRow("missing folder")
        << QStringLiteral("Nope") << QStringLiteral("C") << true << QString();
    QTest::newRow("moves nested, items and colours, not AB")
        << QStringLiteral("A") << QStringLiteral("C") << true
        << QStringLiteral(R"({"folders":["C","C/B","AB","Q"],"folderColours":{"C/B":-65536,"Q":5},)"
                          R"("items":{"i1":{"folder":"C/B","colour":7},"i2":{"folder":"C"},)"
                          R"("i3":{"folder":"AB"},"i4":{"folder":"B/x"}}})");
    QTest::newRow("into another folder")
        << QStringLiteral("A/B") << QStringLiteral("Q/B") << true
        << QStringLiteral(R"({"folders":["A","Q/B","AB","Q"],"folderColours":{"Q/B":-65536,"Q":5},)"
                          R"("items":{"i1":{"folder":"Q/B","colour":7},"i2":{"folder":"A"},)"
                          R"("i3":{"folder":"AB"},"i4":{"folder":"B/x"}}})");
}

void tst_DocumentAssetCatalog::renameFolder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, result);
    QFETCH(QString, expected);

    DocumentAssetCatalog catalog = catalogOf(kFixture);
    QCOMPARE(catalog.renameFolder(from, to), result);
    QCOMPARE(catalog, catalogOf(expected.isEmpty() ? kFixture : expected));
}

void tst_DocumentAssetCatalog::deleteFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("expected"); // empty: unchanged

    QTest::newRow("empty path") << QString() << false << QString();
    QTest::newRow("items of A and below go to the root, colours kept")
        << QStringLiteral("A") << true
        << QStringLiteral(R"({"folders":["AB","Q"],"folderColours":{"Q":5},)"
                          R"("items":{"i1":{"colour":7},"i3":{"folder":"AB"},)"
                          R"("i4":{"folder":"B/x"}}})");
    QTest::newRow("implicit folder of an item")
        << QStringLiteral("B") << true
        << QStringLiteral(R"({"folders":["A","A/B","AB","Q"],)"
                          R"("folderColours":{"A/B":-65536,"Q":5},)"
                          R"("items":{"i1":{"folder":"A/B","colour":7},)"
                          R"("i2":{"folder":"A"},"i3":{"folder":"AB"}}})");
    QTest::newRow("colour only removes colour, reports false")
        << QStringLiteral("Z") << false << QString();
}

void tst_DocumentAssetCatalog::deleteFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, result);
    QFETCH(QString, expected);

    DocumentAssetCatalog catalog = catalogOf(kFixture);
    catalog.setFolderColourOf(QStringLiteral("Z"), 9);
    QCOMPARE(catalog.deleteFolder(path), result);
    if (path == QLatin1String("Z")) {
        QCOMPARE(catalog.folderColourOf(QStringLiteral("Z")), 0);
    }
    catalog.setFolderColourOf(QStringLiteral("Z"), 0);
    // Items moved to the root without a colour keep an empty entry; the file drops those.
    QCOMPARE(catalogOf(catalog.toJson()), catalogOf(expected.isEmpty() ? kFixture : expected));
}

void tst_DocumentAssetCatalog::folderColourZeroRemovesOnlyTheColour()
{
    DocumentAssetCatalog catalog = catalogOf(kFixture);
    catalog.setFolderColourOf(QString(), 3);
    QCOMPARE(catalog, catalogOf(kFixture));

    catalog.setFolderColourOf(QStringLiteral("Q"), 0);
    QVERIFY(!catalog.folderColours().contains(QStringLiteral("Q")));
    QVERIFY(catalog.folders().contains(QStringLiteral("Q")));
}

void tst_DocumentAssetCatalog::jsonRoundTrip()
{
    DocumentAssetCatalog catalog;
    catalog.explicitFolders() = {QStringLiteral("Empty"), QStringLiteral("Lights/Wash")};
    catalog.setFolderColourOf(QStringLiteral("Lights"), int(0xFFFF0000u));
    catalog.items()[QStringLiteral("a")] = AssetCatalogEntry{QStringLiteral("Lights/Wash"), 0};
    catalog.items()[QStringLiteral("b")] = AssetCatalogEntry{QString(), int(0xFF0000FFu)};
    catalog.items()[QStringLiteral("c")] = AssetCatalogEntry{QStringLiteral("Ünïcødé"), 12};

    DocumentAssetCatalog read;
    read.fromJson(catalog.toJson());
    QCOMPARE(read, catalog);
    QCOMPARE(read.folderColourOf(QStringLiteral("Lights")), -65536);

    // Reading replaces whatever was there.
    read.fromJson(QString());
    QCOMPARE(read, DocumentAssetCatalog());
}

void tst_DocumentAssetCatalog::jsonWritesSignedColoursCompactly()
{
    DocumentAssetCatalog catalog;
    QCOMPARE(catalog.toJson(), QString());

    // An item with neither folder nor colour is not worth a line in the file.
    catalog.items()[QStringLiteral("x")] = AssetCatalogEntry{};
    QCOMPARE(catalog.toJson(), QString());

    catalog.setFolderColourOf(QStringLiteral("A"), int(0xFF0000FFu));
    catalog.items()[QStringLiteral("y")] = AssetCatalogEntry{QString(), int(0xFFFF0000u)};
    QCOMPARE(
        catalog.toJson(),
        QStringLiteral(R"({"folderColours":{"A":-16776961},"items":{"y":{"colour":-65536}}})"));
}

void tst_DocumentAssetCatalog::fromJsonSkipsWhatItCannotRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("garbage") << QStringLiteral("{not json") << QString();
    QTest::newRow("array root") << QStringLiteral(R"(["A"])") << QString();
    QTest::newRow("non-string folders") << QStringLiteral(R"({"folders":["A",3,null,{"x":1}]})")
                                        << QStringLiteral(R"({"folders":["A"]})");
    QTest::newRow("colours that are no 32-bit whole numbers")
        << QStringLiteral(R"({"folderColours":{"a":1.5,"b":2147483648,"c":"red","d":0,)"
                          R"("e":-2147483648,"f":4.0}})")
        << QStringLiteral(R"({"folderColours":{"e":-2147483648,"f":4}})");
    QTest::newRow("items without place or colour dropped")
        << QStringLiteral(R"({"items":{"a":{"folder":"","colour":0},"b":{"folder":5,"colour":2},)"
                          R"("c":"x","d":{"folder":"F","colour":"blue"}}})")
        << QStringLiteral(R"({"items":{"b":{"colour":2},"d":{"folder":"F"}}})");
}

void tst_DocumentAssetCatalog::fromJsonSkipsWhatItCannotRead()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    DocumentAssetCatalog catalog = catalogOf(kFixture);
    catalog.fromJson(text);
    QCOMPARE(catalog, catalogOf(expected));
}

QTEST_GUILESS_MAIN(tst_DocumentAssetCatalog)
#include "tst_DocumentAssetCatalog.moc"
