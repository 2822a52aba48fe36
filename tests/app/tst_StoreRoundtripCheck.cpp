// The round-trip comparison finds every object that came back different (missing ids, changed,
// lost or vanished attributes, a changed count), names the differing keys with both values,
// details only the first ten differing objects yet counts them all, and passes equal documents.
#include "app/StoreRoundtripCheck.h"
#include "core/AttributeFloat.h"
#include "core/AttributeString.h"
#include "core/Document.h"
#include "core/DocumentObject.h"

#include <QVector3D>
#include <QtTest>

using namespace Tavrin;

namespace {

class Probe : public DocumentObject
{
public:
    explicit Probe(bool withExtra = true)
    {
        addAttribute(&width, QStringLiteral("Width"));
        addAttribute(&note, QStringLiteral("Note"));
        if (withExtra) {
            addAttribute(&extra, QStringLiteral("Extra"));
        }
    }
    QString typeName() const override { return QStringLiteral("Probe"); }

    AttributeFloat width;
    AttributeString note;
    AttributeString extra;
};

Probe *addProbe(Document &doc, const UniqueId &id, bool withExtra = true)
{
    auto probe = std::make_unique<Probe>(withExtra);
    probe->setId(id);
    probe->width.fromVariant(1.5);
    probe->note.fromVariant(QStringLiteral("hello"));
    probe->extra.fromVariant(QStringLiteral("kept"));
    return static_cast<Probe *>(doc.addObject(std::move(probe)));
}

} // namespace

class tst_StoreRoundtripCheck : public QObject
{
    Q_OBJECT

private slots:
    void compare_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        // <idN> stands for the id text of the N-th object.
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("empty") << 0 << "none" << 0
                               << QStringList{"store-roundtrip: OK — 0 objects identical across "
                                              "CBOR save/load"};
        QTest::newRow("identical") << 3 << "none" << 0
                                   << QStringList{"store-roundtrip: OK — 3 objects identical "
                                                  "across CBOR save/load"};
        QTest::newRow("changed value")
            << 3 << "width" << 5
            << QStringList{"store-roundtrip: PROP MISMATCH id <id1> type Probe",
                           "    key 'Width': 1.5  ->  2.25",
                           "store-roundtrip: FAIL — 1/3 objects differ"};
        QTest::newRow("lost value")
            << 2 << "note" << 5
            << QStringList{"store-roundtrip: PROP MISMATCH id <id1> type Probe",
                           "    key 'Note': hello  ->  ",
                           "store-roundtrip: FAIL — 1/2 objects differ"};
        QTest::newRow("vanished attribute")
            << 2 << "extra" << 5
            << QStringList{"store-roundtrip: PROP MISMATCH id <id1> type Probe",
                           "store-roundtrip: FAIL — 1/2 objects differ"};
        QTest::newRow("missing id") << 2 << "id" << 5
                                    << QStringList{"store-roundtrip: MISSING id <new>",
                                                   "store-roundtrip: FAIL — 1/2 objects differ"};
        QTest::newRow("count") << 2 << "count" << 5
                               << QStringList{"store-roundtrip: MISMATCH object count 2 -> 3"};
    }

    void compare()
    {
        QFETCH(int, objects);
        QFETCH(QString, change);
        QFETCH(int, status);
        QFETCH(QStringList, lines);

        Document before;
        Document after;
        QStringList ids;
        for (int i = 0; i < objects; ++i) {
            const UniqueId id;
            ids.append(id.toString());
            addProbe(before, id);
            const bool changed = i == 1;
            Probe *reloaded =
                addProbe(after, changed && change == QLatin1String("id") ? UniqueId() : id,
                         !(changed && change == QLatin1String("extra")));
            if (changed && change == QLatin1String("width")) {
                reloaded->width.fromVariant(2.25);
            } else if (changed && change == QLatin1String("note")) {
                reloaded->note.fromVariant(QString());
            } else if (changed && change == QLatin1String("id")) {
                ids.append(reloaded->id().toString());
            }
        }
        if (change == QLatin1String("count")) {
            addProbe(after, UniqueId());
        }

        StoreRoundtripCheck check;
        check.takeSnapshot(before);
        QCOMPARE(check.snapshotSize(), objects);
        QStringList written;
        QCOMPARE(check.compare(after, [&written](const QString &line) { written.append(line); }),
                 status);
        for (QString &line : lines) {
            for (int i = 0; i < objects; ++i) {
                line.replace(QStringLiteral("<id%1>").arg(i), ids.at(i));
            }
            if (ids.size() > objects) {
                line.replace(QStringLiteral("<new>"), ids.last());
            }
        }
        QCOMPARE(written, lines);
    }

    void detailsStopAfterTenButAllAreCounted()
    {
        Document before;
        Document after;
        QStringList ids;
        for (int i = 0; i < 14; ++i) {
            const UniqueId id;
            ids.append(id.toString());
            addProbe(before, id);
            Probe *reloaded = addProbe(after, id);
            if (i >= 2) {
                reloaded->width.fromVariant(double(i));
            }
        }
        StoreRoundtripCheck check;
        check.takeSnapshot(before);
        QStringList written;
        QCOMPARE(check.compare(after, [&written](const QString &line) { written.append(line); }),
                 int(StoreRoundtripCheck::Differs));

        const QStringList headers = written.filter(QStringLiteral("PROP MISMATCH"));
        QCOMPARE(headers.size(), 10);
        // In document order: the first differing object first, the eleventh not at all.
        QVERIFY(headers.first().contains(ids.at(2)));
        QVERIFY(headers.last().contains(ids.at(11)));
        QCOMPARE(written.filter(QStringLiteral("    key 'Width'")).size(), 10);
        QCOMPARE(written.last(), QStringLiteral("store-roundtrip: FAIL — 12/14 objects differ"));
    }

    void valueText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QVariant() << QString();
        QTest::newRow("double keeps its digits") << QVariant(0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a")}) << "[1,\"a\"]";
        QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("k"), true}})
                             << "{\"k\":true}";
        QTest::newRow("long bytes") << QVariant(QByteArray(40, '\x01'))
                                    << QString(QStringLiteral("01").repeated(32) + "… (40 bytes)");
    }

    void valueText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(StoreRoundtripCheck::valueText(value), text);
    }

    void valueWithoutTextShowsItsDebugForm()
    {
        QVERIFY(
            StoreRoundtripCheck::valueText(QVector3D(1, 2, 3)).contains(QLatin1String("1, 2, 3")));
    }
};

QTEST_GUILESS_MAIN(tst_StoreRoundtripCheck)
#include "tst_StoreRoundtripCheck.moc"
