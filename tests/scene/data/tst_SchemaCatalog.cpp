// A schema catalogue resolves inheritance through a bounded parent chain, and its JSON file
// gives back exactly what was saved; a failed save never damages the existing file.
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/SchemaCatalog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Tavrin;

namespace {

AttributeDefinition leafNamed(const QString &key)
{
    AttributeDefinition leaf;
    leaf.key = key;
    return leaf;
}

// Each line is "name|parent|key,key": one entry whose own items are leaves with those keys.
SchemaCatalog catalogFrom(const QStringList &lines)
{
    SchemaCatalog catalog;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        SchemaTypeEntry type;
        type.name = parts.value(0);
        type.parent = parts.value(1);
        for (const QString &key : parts.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            type.schema.push_back(leafNamed(key));
        }
        catalog.types.push_back(type);
    }
    return catalog;
}

QStringList keysOf(const std::vector<AttributeDefinition> &definitions)
{
    QStringList keys;
    for (const AttributeDefinition &definition : definitions) {
        keys.append(definition.key);
    }
    return keys;
}

QStringList repeated(const QStringList &pattern, int times)
{
    QStringList result;
    for (int i = 0; i < times; ++i) {
        result += pattern;
    }
    return result;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_SchemaCatalog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resolvedSchema_data();
    void resolvedSchema();
    void jsonText();
    void emptyCatalogue();
    void fileRoundTrip();
    void seedRoundTrip();
    void lenientLoading_data();
    void lenientLoading();
    void fileErrors();
    void failedSaveKeepsOldFile();
};

void tst_SchemaCatalog::resolvedSchema_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("own items only") << QStringList{"A||a1,a2"} << "A" << QStringList{"a1", "a2"};
    QTest::newRow("ancestors first")
        << QStringList{"C|B|c", "A||a", "B|A|b"} << "C" << QStringList{"a", "b", "c"};
    QTest::newRow("repeated key kept twice")
        << QStringList{"A||w", "B|A|w"} << "B" << QStringList{"w", "w"};
    QTest::newRow("unknown name") << QStringList{"A||a"} << "X" << QStringList{};
    QTest::newRow("case-sensitive") << QStringList{"A||a"} << "a" << QStringList{};
    QTest::newRow("missing parent ends chain")
        << QStringList{"B|Nowhere|b"} << "B" << QStringList{"b"};
    QTest::newRow("first of a name wins")
        << QStringList{"A||first", "A||second", "B|A|b"} << "B" << QStringList{"first", "b"};
    QTest::newRow("own parent") << QStringList{"A|A|a"} << "A" << repeated({"a"}, 64);
    QTest::newRow("two-type cycle")
        << QStringList{"A|B|a", "B|A|b"} << "A" << repeated({"b", "a"}, 32);
}

void tst_SchemaCatalog::resolvedSchema()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QCOMPARE(keysOf(catalogFrom(lines).resolvedSchema(query)), expected);
}

void tst_SchemaCatalog::jsonText()
{
    SchemaCatalog catalog = catalogFrom({"Child|Base|x"});
    catalog.types.front().description = QStringLiteral("Desc");

    const QString expected = QStringLiteral("{\n"
                                            "    \"types\": [\n"
                                            "        {\n"
                                            "            \"description\": \"Desc\",\n"
                                            "            \"name\": \"Child\",\n"
                                            "            \"parent\": \"Base\",\n"
                                            "            \"schema\": [\n"
                                            "                {\n"
                                            "                    \"key\": \"x\",\n"
                                            "                    \"type\": \"text\"\n"
                                            "                }\n"
                                            "            ]\n"
                                            "        }\n"
                                            "    ],\n"
                                            "    \"version\": 1\n"
                                            "}\n");
    QCOMPARE(catalog.toJson(), expected);
}

void tst_SchemaCatalog::emptyCatalogue()
{
    const QString text = SchemaCatalog().toJson();
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("version")).toInt(), 1);
    QVERIFY(root.value(QStringLiteral("types")).isArray());
    QVERIFY(root.value(QStringLiteral("types")).toArray().isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.json"));
    QVERIFY(SchemaCatalog().saveToFile(path));
    QVERIFY(SchemaCatalog::loadFromFile(path).types.empty());
}

void tst_SchemaCatalog::fileRoundTrip()
{
    SchemaCatalog catalog = catalogFrom({"Base||a,b", "Child|Base|c", "Bare||"});
    catalog.types[0].description = QStringLiteral("Base type — with a dash");
    catalog.types[0].behaviour = QStringLiteral("{\"free\": \"text\"}");
    catalog.types[1].schema.front().defaultValue = QStringLiteral("x");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("equipment-schemas.json"));
    QString error = QStringLiteral("untouched");
    QVERIFY(catalog.saveToFile(path, &error));
    QCOMPARE(error, QStringLiteral("untouched"));

    const SchemaCatalog loaded = SchemaCatalog::loadFromFile(path, &error);
    QCOMPARE(error, QStringLiteral("untouched"));
    QCOMPARE(loaded.types.size(), std::size_t(3));
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(loaded.types[i].name, catalog.types[i].name);
        QCOMPARE(loaded.types[i].parent, catalog.types[i].parent);
        QCOMPARE(loaded.types[i].description, catalog.types[i].description);
        QCOMPARE(loaded.types[i].behaviour, catalog.types[i].behaviour);
        QCOMPARE(keysOf(loaded.types[i].schema), keysOf(catalog.types[i].schema));
    }
    QCOMPARE(loaded.toJson(), catalog.toJson());

    // Empty optional texts are left out of the file.
    const QJsonObject bare = QJsonDocument::fromJson(readFile(path))
                                 .object()
                                 .value(QStringLiteral("types"))
                                 .toArray()
                                 .at(2)
                                 .toObject();
    QCOMPARE(bare.keys(), QStringList({"name", "schema"}));
}

void tst_SchemaCatalog::seedRoundTrip()
{
    const SchemaCatalog &seed = equipmentSeedCatalog();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.json"));
    QVERIFY(seed.saveToFile(path));
    const SchemaCatalog loaded = SchemaCatalog::loadFromFile(path);
    QCOMPARE(loaded.types.size(), std::size_t(42));
    QCOMPARE(loaded.toJson(), seed.toJson());
    QCOMPARE(loaded.resolvedSchema(QStringLiteral("Speaker- Active")).size(), std::size_t(9));
}

void tst_SchemaCatalog::lenientLoading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("parents");

    QTest::newRow("not json") << QByteArray("this is { not json") << QStringList{} << QStringList{};
    QTest::newRow("array at top") << QByteArray("[{\"name\": \"A\"}]") << QStringList{}
                                  << QStringList{};
    QTest::newRow("types not an array")
        << QByteArray("{\"types\": {\"name\": \"A\"}}") << QStringList{} << QStringList{};
    QTest::newRow("version 2") << QByteArray("{\"version\": 2, \"types\": [{\"name\": \"A\"}]}")
                               << QStringList{"A"} << QStringList{""};
    QTest::newRow("no version") << QByteArray("{\"types\": [{\"name\": \"A\", \"parent\": \"B\"}]}")
                                << QStringList{"A"} << QStringList{"B"};
    QTest::newRow("odd elements and values")
        << QByteArray("{\"types\": [7, {\"name\": 5, \"parent\": \"P\"}, {\"name\": \"A\"}]}")
        << QStringList{"", "", "A"} << QStringList{"", "P", ""};
}

void tst_SchemaCatalog::lenientLoading()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, parents);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.json"));
    QVERIFY(writeFile(path, text));
    QString error;
    const SchemaCatalog loaded = SchemaCatalog::loadFromFile(path, &error);
    QVERIFY(error.isEmpty());
    QStringList loadedNames;
    QStringList loadedParents;
    for (const SchemaTypeEntry &type : loaded.types) {
        loadedNames.append(type.name);
        loadedParents.append(type.parent);
        QVERIFY(type.schema.empty());
    }
    QCOMPARE(loadedNames, names);
    QCOMPARE(loadedParents, parents);
}

void tst_SchemaCatalog::fileErrors()
{
    QTemporaryDir dir;
    QString error;
    const SchemaCatalog missing =
        SchemaCatalog::loadFromFile(dir.filePath(QStringLiteral("missing.json")), &error);
    QVERIFY(missing.types.empty());
    QVERIFY(!error.isEmpty());

    error.clear();
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/out.json"));
    QVERIFY(!catalogFrom({"A||a"}).saveToFile(unwritable, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(unwritable));
    QVERIFY(!catalogFrom({"A||a"}).saveToFile(unwritable)); // no out-parameter: no crash
}

void tst_SchemaCatalog::failedSaveKeepsOldFile()
{
#ifdef Q_OS_UNIX
    // A file-size limit makes the write run short part-way, as a full disk would.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("schemas.json"));
    const QByteArray previous = catalogFrom({"Old||a"}).toJson().toUtf8();
    QVERIFY(writeFile(path, previous));

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool savedOk = equipmentSeedCatalog().saveToFile(path, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!savedOk);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), previous);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"schemas.json"}));
#else
    QSKIP("needs a file-size limit");
#endif
}

QTEST_GUILESS_MAIN(tst_SchemaCatalog)
#include "tst_SchemaCatalog.moc"
