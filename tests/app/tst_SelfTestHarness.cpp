// What every scenario self-test shares holds: check lines keep their exact form (a "%1" in a
// check's text stays literal), failures are counted into the summary and exit status, the test
// document starts with its active model canvas and layer, and a temporary document file exists
// while the mode runs and is gone when it returns.
#include "app/HeadlessExport.h"
#include "app/PersistentTypeRegistry.h"
#include "app/SelfTestCheck.h"
#include "app/SelfTestDocument.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scene/objects/GeneralSceneDescription.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QtTest>

using namespace Tavrin;

class tst_SelfTestHarness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PersistentTypeRegistry::registerAll(); }

    void checkLine_data()
    {
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("pass") << true << "clone adds 3 objects"
                              << "  [PASS] clone adds 3 objects";
        QTest::newRow("fail") << false << "width 600"
                              << "  [FAIL] width 600";
        QTest::newRow("placeholder in text") << true << "100%1 of %2"
                                             << "  [PASS] 100%1 of %2";
    }

    void checkLine()
    {
        QFETCH(bool, passed);
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(SelfTestCheck::line(passed, text), line);
    }

    void summaries_data()
    {
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("verdictAndCount");
        QTest::newRow("all passed") << 0 << 0 << "m: OK"
                                    << "m: PASS"
                                    << "m: PASS (0 failure(s))";
        QTest::newRow("two failed") << 2 << 1 << "m: 2 FAILURE(S)"
                                    << "m: FAIL"
                                    << "m: FAIL (2 failure(s))";
    }

    void summaries()
    {
        QFETCH(int, failed);
        QFETCH(int, status);
        SelfTestCheck check;
        // Failed checks interleaved with passing ones: the scenario goes on after each.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(check(true, QStringLiteral("passing %1").arg(i)), true);
            if (i < failed) {
                QCOMPARE(check(false, QStringLiteral("failing %1").arg(i)), false);
            }
        }
        QCOMPARE(check.failures(), failed);
        QCOMPARE(check.exitStatus(), status);
        QTEST(check.countSummary(QStringLiteral("m")), "count");
        QTEST(check.verdictSummary(QStringLiteral("m")), "verdict");
        QTEST(check.verdictAndCountSummary(QStringLiteral("m")), "verdictAndCount");
    }

    void testDocument_data()
    {
        QTest::addColumn<QString>("layerName");
        QTest::newRow("with layer") << "Layer 1";
        QTest::newRow("canvas only") << QString();
    }

    void testDocument()
    {
        QFETCH(QString, layerName);
        Document doc;
        GeneralSceneDescription *model = SelfTestDocument::prepare(doc, layerName);
        QVERIFY(model);
        QCOMPARE(model->label().toVariant().toString(), QStringLiteral("Model"));
        QCOMPARE(doc.activeContainer(), static_cast<DocumentObject *>(model));
        QCOMPARE(doc.objects().size(), size_t(layerName.isEmpty() ? 1 : 2));
        if (layerName.isEmpty()) {
            QVERIFY(!doc.activeDesignLayer());
        } else {
            QVERIFY(doc.activeDesignLayer());
            QCOMPARE(doc.activeDesignLayer()
                         ->attributeByName(QStringLiteral("Name"))
                         ->toVariant()
                         .toString(),
                     layerName);
        }
        QVERIFY(doc.undoStack().empty());
    }

    void temporaryDocumentFile()
    {
        QString path;
        {
            QTemporaryFile file;
            path = createTemporaryDocumentFile(file, QStringLiteral("roundtrip"));
            QVERIFY(!path.isEmpty());
            const QFileInfo info(path);
            QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
            QVERIFY(info.fileName().startsWith(QLatin1String("tavrin-roundtrip-")));
            QVERIFY(info.fileName().endsWith(QLatin1String(".TAVRIN")));
            QCOMPARE(info.fileName().size(),
                     QStringLiteral("tavrin-roundtrip-XXXXXX.TAVRIN").size());
            QVERIFY(info.exists());
            QVERIFY(!file.isOpen());
        }
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(tst_SelfTestHarness)
#include "tst_SelfTestHarness.moc"
