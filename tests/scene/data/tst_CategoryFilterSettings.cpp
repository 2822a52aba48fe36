// Protects the organisation filter modes: they follow the edited document (unknown values
// read as "All Visible"), a choice is written into the document without an undo step, each
// change is announced once, and the session override keeps documents untouched.

#include "scene/data/CategoryFilterSettings.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;
using Cat = CategoryFilterSettings::Category;

namespace {

void setStoredModes(Document &doc, int layers, int types, int departments)
{
    Document::ViewState state = doc.viewState();
    state.layerFilterMode = layers;
    state.objectTypeFilterMode = types;
    state.departmentFilterMode = departments;
    doc.setViewState(state);
}

QList<int> modesOf(const CategoryFilterSettings &s)
{
    return {s.mode(CategoryFilterSettings::DesignLayers), s.mode(CategoryFilterSettings::ObjectTypes),
            s.mode(CategoryFilterSettings::Departments)};
}

} // namespace

class tst_CategoryFilterSettings : public QObject
{
    Q_OBJECT

private slots:
    void instanceAndTexts();
    void reloadNormalises_data();
    void reloadNormalises();
    void choiceIsWrittenWithoutUndo();
    void sessionOverrideLeavesDocuments();
    void closedDocumentReadsAllVisible();
};

void tst_CategoryFilterSettings::instanceAndTexts()
{
    QCOMPARE(CategoryFilterSettings::instance(), CategoryFilterSettings::instance());
    QCOMPARE(modesOf(*CategoryFilterSettings::instance()), QList<int>({2, 2, 2}));
    QCOMPARE(CategoryFilterSettings::modeLabel(0), QStringLiteral("Active Only"));
    QCOMPARE(CategoryFilterSettings::modeLabel(1), QStringLiteral("Active & Translucent Others"));
    QCOMPARE(CategoryFilterSettings::modeLabel(2), QStringLiteral("All Visible"));
    const QStringList tip = CategoryFilterSettings::modeToolTip().split('\n');
    QCOMPARE(tip.size(), 4);
    QCOMPARE(tip[0], QString::fromUtf8("How objects in non-active items of this category are "
                                       "shown \u2014 and whether they can be snapped to:"));
    QCOMPARE(tip[2], QString::fromUtf8("  Active & Translucent Others \u2014 fade non-active "
                                       "(still snap, weakly)"));
}

void tst_CategoryFilterSettings::reloadNormalises_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<int>("emitted");

    QTest::newRow("defaults") << QList<int>{2, 2, 2} << QList<int>{2, 2, 2} << 0;
    QTest::newRow("valid values") << QList<int>{0, 1, 2} << QList<int>{0, 1, 2} << 1;
    QTest::newRow("too large") << QList<int>{2, 7, 2} << QList<int>{2, 2, 2} << 0;
    QTest::newRow("negative") << QList<int>{-1, 0, 3} << QList<int>{2, 0, 2} << 1;
}

void tst_CategoryFilterSettings::reloadNormalises()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, modes);
    QFETCH(int, emitted);
    Document doc;
    setStoredModes(doc, stored[0], stored[1], stored[2]);
    CategoryFilterSettings settings;
    QSignalSpy changed(&settings, &CategoryFilterSettings::changed);
    settings.setDocument(&doc);
    QCOMPARE(modesOf(settings), modes);
    QCOMPARE(changed.count(), emitted);
    QVERIFY(!doc.isModified());
}

void tst_CategoryFilterSettings::choiceIsWrittenWithoutUndo()
{
    Document doc;
    CategoryFilterSettings settings;
    settings.setDocument(&doc);
    QSignalSpy changed(&settings, &CategoryFilterSettings::changed);

    settings.setMode(CategoryFilterSettings::DesignLayers, CategoryFilterSettings::ActiveOnly);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(doc.viewState().layerFilterMode, 0);
    QVERIFY(doc.isModified());
    QVERIFY(doc.undoStack().empty());

    settings.setMode(CategoryFilterSettings::DesignLayers, CategoryFilterSettings::ActiveOnly);
    QCOMPARE(changed.count(), 1);

    // An out-of-range choice is kept here but stored in the document as "All Visible".
    doc.setModified(false);
    settings.setMode(CategoryFilterSettings::Departments, 9);
    QCOMPARE(settings.mode(CategoryFilterSettings::Departments), 9);
    QCOMPARE(doc.viewState().departmentFilterMode, 2);
    QCOMPARE(changed.count(), 2);
    QVERIFY(doc.isModified());
}

void tst_CategoryFilterSettings::sessionOverrideLeavesDocuments()
{
    Document doc;
    setStoredModes(doc, 1, 0, 2);
    CategoryFilterSettings settings;
    settings.setDocument(&doc);
    QSignalSpy changed(&settings, &CategoryFilterSettings::changed);

    settings.showAllForSession();
    QCOMPARE(modesOf(settings), QList<int>({2, 2, 2}));
    QCOMPARE(changed.count(), 1);
    settings.showAllForSession();
    QCOMPARE(changed.count(), 1);

    settings.setMode(CategoryFilterSettings::ObjectTypes, CategoryFilterSettings::ActiveTranslucent);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(doc.viewState().objectTypeFilterMode, 0);
    QVERIFY(!doc.isModified());

    Document other;
    setStoredModes(other, 0, 0, 0);
    settings.setDocument(&other);
    QCOMPARE(modesOf(settings), QList<int>({2, 1, 2}));
    QCOMPARE(changed.count(), 2);
}

void tst_CategoryFilterSettings::closedDocumentReadsAllVisible()
{
    CategoryFilterSettings settings;
    auto doc = std::make_unique<Document>();
    setStoredModes(*doc, 0, 2, 2);
    settings.setDocument(doc.get());
    QCOMPARE(settings.mode(CategoryFilterSettings::DesignLayers), 0);
    doc.reset();
    QVERIFY(!settings.document());
    QSignalSpy changed(&settings, &CategoryFilterSettings::changed);
    settings.reloadFromDocument();
    QCOMPARE(modesOf(settings), QList<int>({2, 2, 2}));
    QCOMPARE(changed.count(), 1);
    settings.reloadFromDocument();
    QCOMPARE(changed.count(), 1);
    // Choosing a mode with no document only changes the settings.
    settings.setMode(CategoryFilterSettings::DesignLayers, 0);
    QCOMPARE(changed.count(), 2);
}

QTEST_GUILESS_MAIN(tst_CategoryFilterSettings)
#include "tst_CategoryFilterSettings.moc"
