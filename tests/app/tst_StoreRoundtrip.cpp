// The document file can be checked from outside: "--store-roundtrip" passes on files holding
// every storable object type (CBOR and JSON rows alike), refuses damaged files with exit 1 and
// a message instead of crashing, ends usage errors with 64 and leaves no temporary file behind.
#include "app/PersistentTypeRegistry.h"
#include "core/Attribute.h"
#include "core/AttributeDefinition.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "storage/DocumentStore.h"
#include "storage/ObjectPayload.h"
#include "storage/Sqlite.h"
#include "storage/Stmt.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cstring>

using namespace Tavrin;

namespace {

struct Run
{
    int exitCode = -1;
    bool crashed = true;
    QStringList resultLines; // standard output lines of the mode, "store-roundtrip: " first
    QString standardError;
};

// Values that differ from every default, with doubles that need all 64 bits.
void fillAttributes(DocumentObject *object, int seed, const UniqueId &linkTarget)
{
    for (Attribute *attribute : object->attributes()) {
        const QString kind = attribute->typeName();
        const double fraction = seed / 3.0;
        if (kind == QLatin1String("AttributeFloat")) {
            attribute->fromVariant(12.5 + fraction);
        } else if (kind == QLatin1String("AttributeInt")) {
            attribute->fromVariant(7 + seed);
        } else if (kind == QLatin1String("AttributeBool")) {
            attribute->fromVariant(!attribute->toVariant().toBool());
        } else if (kind == QLatin1String("AttributeString")) {
            // The schema text is structure, not data; the rest takes any text.
            if (attribute->name() != QLatin1String("InstanceSchema")) {
                attribute->fromVariant(
                    QStringLiteral("%1 ü \"%2\"").arg(attribute->name()).arg(seed));
            }
        } else if (kind == QLatin1String("AttributeFloatList")) {
            attribute->fromVariant(QVariantList{0.1, fraction, -2.5e-9});
        } else if (kind == QLatin1String("AttributeIntList")) {
            attribute->fromVariant(QVariantList{1, seed, -3});
        } else if (kind == QLatin1String("AttributeStringList")) {
            attribute->fromVariant(QStringList{QStringLiteral("a"), QString::number(seed)});
        } else if (kind == QLatin1String("AttributeLink")) {
            attribute->fromVariant(linkTarget.toString());
        }
    }
}

// Rewrites every object row as a JSON object text, the form older files hold; mesh point lists
// become arrays of [x, y, z].
bool rewriteRowsAsJson(const QString &path, int *rewritten)
{
    Sqlite db;
    if (!db.open(path)) {
        return false;
    }
    QList<QPair<QString, QByteArray>> rows;
    {
        Stmt select(db, QStringLiteral("SELECT id, data FROM objects"));
        while (select.step() == SQLITE_ROW) {
            rows.append({select.columnText(0), select.columnBlob(1)});
        }
    }
    for (const auto &row : rows) {
        QVariantMap attributes;
        QVariantMap times;
        if (!ObjectPayload::decode(row.second, &attributes, &times)) {
            return false;
        }
        QJsonObject json;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            if (it.value().metaType().id() == QMetaType::QByteArray) {
                const QByteArray bytes = it.value().toByteArray();
                QJsonArray points;
                for (qsizetype at = 0; at + 24 <= bytes.size(); at += 24) {
                    double xyz[3];
                    std::memcpy(xyz, bytes.constData() + at, sizeof xyz);
                    points.append(QJsonArray{xyz[0], xyz[1], xyz[2]});
                }
                json.insert(it.key(), points);
            } else {
                json.insert(it.key(), QJsonValue::fromVariant(it.value()));
            }
        }
        if (!times.isEmpty()) {
            json.insert(ObjectPayload::timesKey(), QJsonObject::fromVariantMap(times));
        }
        Stmt update(db, QStringLiteral("UPDATE objects SET data = ? WHERE id = ?"));
        if (!update.bind(1, QJsonDocument(json).toJson(QJsonDocument::Compact)) ||
            !update.bind(2, row.first) || !update.exec()) {
            return false;
        }
    }
    *rewritten = int(rows.size());
    return true;
}

} // namespace

class tst_StoreRoundtrip : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_childTemp; // the mode's temporary folder, checked empty after every run
    QString m_everyTypeFile;
    int m_everyTypeCount = 0;
    QStringList m_typesBuilt;

    QString file(const QString &name) const { return m_dir.filePath(name); }

    Run run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), m_childTemp.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TAVRIN_BINARY), arguments);
        Run result;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        result.exitCode = process.exitCode();
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("store-roundtrip: ")) ||
                line.startsWith(QLatin1String("    key "))) {
                result.resultLines.append(line);
            }
        }
        result.standardError = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    void verifyNoTemporaryFileLeft()
    {
        const QStringList left =
            QDir(m_childTemp.path()).entryList({QStringLiteral("tavrin-*")}, QDir::AllEntries);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

    static QString okLine(int objects)
    {
        return QStringLiteral("store-roundtrip: OK — %1 objects identical across CBOR save/load")
            .arg(objects);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_childTemp.isValid());
        PersistentTypeRegistry::registerAll();

        // One object of every type the factory can make, all attributes off their defaults,
        // links pointing at a layer, schema attributes on one object and one undo step.
        Document doc;
        DocumentObject *layer = doc.addDesignLayer(QStringLiteral("Layer 1"));
        QVERIFY(layer);
        int seed = 1;
        for (const QString &type : DocumentObjectFactory::registeredTypes()) {
            std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(type));
            if (!object) {
                continue;
            }
            DocumentObject *added = doc.addObject(std::move(object));
            fillAttributes(added, ++seed, layer->id());
            m_typesBuilt.append(type);
        }
        QVERIFY(m_typesBuilt.size() >= 20);

        AttributeDefinition channel;
        channel.key = QStringLiteral("Channel");
        channel.type = AttributeType::Int;
        AttributeDefinition purpose;
        purpose.key = QStringLiteral("Purpose");
        purpose.type = AttributeType::Text;
        DocumentObject *withSchema = doc.objects().back().get();
        withSchema->applySchema({channel, purpose});
        withSchema->attributeByName(QStringLiteral("Channel"))->fromVariant(42);
        withSchema->attributeByName(QStringLiteral("Purpose"))->fromVariant(QStringLiteral("wash"));

        doc.openTransaction(QStringLiteral("Rename"));
        layer->label().setValue(QStringLiteral("Renamed layer"));
        doc.commitTransaction();

        m_everyTypeFile = file(QStringLiteral("every-type.tavrin"));
        DocumentStore store;
        QVERIFY2(store.open(m_everyTypeFile) && store.save(&doc), qPrintable(store.lastError()));
        m_everyTypeCount = int(doc.objects().size());
    }

    void everyTypeRoundTrips()
    {
        const Run result = run({QStringLiteral("--store-roundtrip"), m_everyTypeFile});
        QVERIFY(!result.crashed);
        QVERIFY2(result.exitCode == 0,
                 qPrintable(m_typesBuilt.join(QLatin1Char(' ')) + QLatin1Char('\n') +
                            result.resultLines.join(QLatin1Char('\n'))));
        QCOMPARE(result.resultLines, QStringList{okLine(m_everyTypeCount)});
        verifyNoTemporaryFileLeft();
    }

    void jsonRowsRoundTrip()
    {
        const QString path = file(QStringLiteral("json-rows.tavrin"));
        QVERIFY(QFile::copy(m_everyTypeFile, path));
        int rewritten = 0;
        QVERIFY(rewriteRowsAsJson(path, &rewritten));
        QCOMPARE(rewritten, m_everyTypeCount);
        {
            Sqlite db;
            QVERIFY(db.open(path));
            Stmt first(db, QStringLiteral("SELECT substr(data, 1, 1) FROM objects LIMIT 1"));
            QVERIFY(first.step() == SQLITE_ROW);
            QCOMPARE(first.columnText(0), QStringLiteral("{"));
        }
        const Run result = run({QStringLiteral("--store-roundtrip"), path});
        QVERIFY(!result.crashed);
        QVERIFY2(result.exitCode == 0, qPrintable(result.resultLines.join(QLatin1Char('\n'))));
        QCOMPARE(result.resultLines, QStringList{okLine(m_everyTypeCount)});
        verifyNoTemporaryFileLeft();
    }

    void emptyDocumentPasses()
    {
        const QString path = file(QStringLiteral("empty.tavrin"));
        Document doc;
        DocumentStore store;
        QVERIFY(store.open(path) && store.save(&doc));
        store.close();
        const Run result = run({QStringLiteral("--store-roundtrip"), path});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.resultLines, QStringList{okLine(0)});
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // what the message must carry; empty: any
        QTest::newRow("garbage") << "garbage.tavrin" << QString();
        QTest::newRow("truncated") << "truncated.tavrin" << QString();
        QTest::newRow("bad cbor row") << "bad-cbor.tavrin" << QString();
        QTest::newRow("other database") << "foreign.tavrin" << "not a document";
        QTest::newRow("missing") << "missing.tavrin"
                                 << "no such file";
    }

    void damagedFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString path = file(name);
        if (name == QLatin1String("garbage.tavrin")) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QByteArray bytes(8192, '\0');
            for (int i = 0; i < bytes.size(); ++i) {
                bytes[i] = char((i * 131 + 17) & 0xff);
            }
            out.write(bytes);
        } else if (name == QLatin1String("truncated.tavrin")) {
            QVERIFY(QFile::copy(m_everyTypeFile, path));
            QFile out(path);
            QVERIFY(out.open(QIODevice::ReadWrite));
            QVERIFY(out.resize(out.size() / 3));
        } else if (name == QLatin1String("foreign.tavrin")) {
            Sqlite db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        } else if (name == QLatin1String("bad-cbor.tavrin")) {
            QVERIFY(QFile::copy(m_everyTypeFile, path));
            Sqlite db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec(QStringLiteral("UPDATE objects SET data = x'a3ff01' WHERE rowid = "
                                           "(SELECT min(rowid) FROM objects)")));
        }
        const Run result = run({QStringLiteral("--store-roundtrip"), path});
        QVERIFY2(!result.crashed, "the mode crashed");
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.resultLines.size(), 1);
        const QString expected = QStringLiteral("store-roundtrip: cannot load %1 (").arg(path);
        QVERIFY2(result.resultLines.first().startsWith(expected),
                 qPrintable(result.resultLines.first()));
        QVERIFY(result.resultLines.first().endsWith(QLatin1Char(')')));
        if (name == QLatin1String("foreign.tavrin")) {
            // The check must leave a database that is not a document as it found it.
            Sqlite db;
            QVERIFY(db.open(path));
            Stmt tables(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            QVERIFY(tables.step() == SQLITE_ROW);
            QCOMPARE(tables.columnInt64(0), qint64(1));
        }
        if (!reason.isEmpty()) {
            QVERIFY(result.resultLines.first().contains(reason));
            if (name == QLatin1String("missing.tavrin")) {
                QVERIFY2(!QFileInfo::exists(path), "checking a missing file created it");
            }
        } else {
            // The store's own reason is passed on, not swallowed.
            QVERIFY(result.resultLines.first().size() > expected.size() + 1);
        }
        verifyNoTemporaryFileLeft();
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no value") << QStringList{QStringLiteral("--store-roundtrip")};
        QTest::newRow("option as value")
            << QStringList{QStringLiteral("--store-roundtrip"), QStringLiteral("--verbose")};
        QTest::newRow("empty value") << QStringList{QStringLiteral("--store-roundtrip"), QString()};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QVERIFY(!result.crashed);
        QCOMPARE(result.exitCode, 64);
        QVERIFY(result.resultLines.isEmpty());
        QVERIFY2(result.standardError.contains(
                     QLatin1String("Usage: TavrinVandrel --store-roundtrip <in.tavrin>\n")),
                 qPrintable(result.standardError));
    }
};

QTEST_GUILESS_MAIN(tst_StoreRoundtrip)
#include "tst_StoreRoundtrip.moc"
