// A report table's children: the roster is created once in its fixed order, and each layout
// pass places frames, bands, rules and cells at the worked positions with escaped cell HTML at
// the paper point size, hides what is not needed in place, runs silently outside a user action
// and writes nothing when nothing changed.
#include "SceneTestSupport.h"
#include "scene/data/PaperProperties.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "scene/objects/2d/TextObject.h"
#include "scene/objects/GeneralSceneDescription.h"

#include <QTest>

using namespace Tavrin;
using SceneTest::add;
using SceneTest::near;
using Table = ScheduleTableObject;

namespace {

Table::LiveResult result(int rows, const QString &pattern = QString())
{
    Table::LiveResult r;
    r.columns = {Table::Column{"type", "Type", 0x81, false, 0.0},
                 Table::Column{"qty", "Qty", 0x82, true, 50.0}};
    for (int i = 0; i < rows; ++i) {
        Table::Row row;
        const QChar kind = i < pattern.size() ? pattern.at(i) : QChar('D');
        row.kind = kind == 'H'   ? Table::RowKind::GroupHeading
                   : kind == 'S' ? Table::RowKind::Subtotal
                                 : Table::RowKind::Detail;
        row.cells = {i == 0 ? QStringLiteral("Spot 12345") : QStringLiteral("Wash"),
                     QString::number(i)};
        row.label = QStringLiteral("Truss");
        r.rows.append(row);
    }
    return r;
}

// A document with one sheet; new objects land on the sheet.
struct Sheet
{
    Document doc;
    GeneralSceneDescription *canvas = nullptr;

    Sheet()
    {
        auto *paper = add<PaperProperties>(doc);
        canvas = add<GeneralSceneDescription>(doc);
        canvas->paperSetup().setLink(paper);
        doc.setActiveContainer(canvas);
    }

    Table *liveTable(const Table::LiveResult &r, double maxHeight, bool header = true)
    {
        auto *schedule = add<PaperProperties>(doc); // any object: the link only has to be set
        auto *table = doc.addObject<Table>();
        table->scheduleLink().setLink(schedule);
        table->maxHeight().setValue(maxHeight);
        table->showHeader().setValue(header);
        table->setLiveResult(r);
        table->buildChildren(&doc);
        return table;
    }
};

template <class T> T *child(Table *table, qint64 index)
{
    return qobject_cast<T *>(table->children().targets().at(size_t(index)));
}

double frameHeight(RectangleObject *rect)
{
    return rect->corner2().value().y - rect->corner1().value().y;
}

bool hidden(RectangleObject *rect)
{
    return rect->appearance().strokeWidth().value() == 0.0 &&
           rect->appearance().fillOpacity().value() == 0.0;
}

} // namespace

class tst_ScheduleTableLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SceneTest::registerAll(); }
    void cellHtml();
    void frozenGrid();
    void frozenGridOneColumn();
    void liveFlowColumns();
    void liveRefreshHidesEmptyColumns();
    void liveWidths();
    void liveZebraAndGroups();
    void liveWithoutHeaderOrRows();
    void livePassesAreQuiet();
};

void tst_ScheduleTableLayout::cellHtml()
{
    QCOMPARE(Table::cellHtml(8.50393700787, QStringLiteral("a<b & \"c\">")),
             QStringLiteral("<p style=\"margin:0;\"><span style=\"font-size:8.504pt;\">"
                            "a&lt;b &amp; &quot;c&quot;&gt;</span></p>"));
}

void tst_ScheduleTableLayout::frozenGrid()
{
    Sheet sheet;
    auto *table = sheet.doc.addObject<Table>();
    table->scheduleTableGrid().setValue(QStringLiteral(
        R"({"headers":["Type","Qty"],"rows":[["Spot","4"],["Wash <&>"],["Beam","2","extra"]],"widths":[0,50]})"));
    table->buildChildren(&sheet.doc);
    QCOMPARE(qint64(table->children().targets().size()), Table::frozenRosterSize(2, 3));
    QCOMPARE(table->children().targets().size(), size_t(14));

    auto *frame = child<RectangleObject>(table, 0);
    QCOMPARE(frame->appearance().strokeWidth().value(), 3.0);
    QVERIFY(near(frame->location().value(), glm::dvec3(250, 120, 0)));
    QCOMPARE(frameHeight(frame), 240.0);
    for (int k = 1; k <= 3; ++k) {
        auto *rule = child<LineObject>(table, 1 + k);
        QCOMPARE(rule->location().value().y, 60.0 * k);
        QCOMPARE(rule->appearance().strokeWidth().value(), 2.0);
    }
    auto *columnRule = child<LineObject>(table, 5);
    QVERIFY(near(columnRule->location().value(), glm::dvec3(300, 120, 0)));
    QCOMPARE(columnRule->startPoint().value().y, -120.0);

    auto *typeHeader = child<TextObject>(table, 6);
    QVERIFY(near(typeHeader->location().value(), glm::dvec3(10.5, 10.5, 0)));
    QCOMPARE(typeHeader->width().value(), 279.0);
    QCOMPARE(typeHeader->height().value(), 39.0);
    QVERIFY(typeHeader->fontBold().value());
    QCOMPARE(child<TextObject>(table, 7)->width().value(), 179.0);
    auto *firstBody = child<TextObject>(table, 8);
    QCOMPARE(firstBody->location().value().y, 70.5);
    QVERIFY(!firstBody->fontBold().value());
    QCOMPARE(firstBody->richText().value(), Table::cellHtml(8.504, QStringLiteral("Spot")));
    QCOMPARE(child<TextObject>(table, 10)->richText().value(),
             Table::cellHtml(8.504, QStringLiteral("Wash <&>")));
    // A short row's missing cell is an empty text in the template.
    QCOMPARE(child<TextObject>(table, 11)->richText().value(), Table::cellHtml(8.504, QString()));
    QCOMPARE(table->layoutWidth(), 500.0);
    QCOMPARE(table->layoutHeight(), 240.0);
    QCOMPARE(table->layoutFlowColumns(), 1);
    QCOMPARE(table->headers(), (QStringList{"Type", "Qty"}));
    QCOMPARE(table->bodyRows().at(2).size(), 3);
}

void tst_ScheduleTableLayout::frozenGridOneColumn()
{
    Document doc;
    auto *table = add<Table>(doc);
    table->scheduleTableGrid().setValue(
        QStringLiteral(R"({"headers":["Name"],"rows":[["a"],["b"]]})"));
    table->buildChildren(&doc);
    // One header: N row rules and no column rule.
    QCOMPARE(table->children().targets().size(), size_t(2 + 2 + 0 + 3));
    // Off a sheet the point size is the design one.
    QVERIFY(child<TextObject>(table, 4)->richText().value().contains(QStringLiteral("0.118pt")));

    Table broken;
    broken.scheduleTableGrid().setValue(QStringLiteral("[1,2]"));
    QVERIFY(broken.headers().isEmpty());
    broken.buildChildren(&doc);
    QVERIFY(broken.children().targets().empty());
}

void tst_ScheduleTableLayout::liveFlowColumns()
{
    Sheet sheet;
    Table *table = sheet.liveTable(result(10), 250);
    const double width = 207.0 + 200.0; // ten characters of "Spot 12345", and a fixed 50
    const double pitch = width + 90.0;
    const QList<double> heights = {240, 240, 240, 120};
    for (int p = 0; p < 4; ++p) {
        auto *frame = child<RectangleObject>(table, p);
        QCOMPARE(frameHeight(frame), heights.at(p));
        QVERIFY(near(frame->location().value().x, p * pitch + width / 2));
        QCOMPARE(frame->appearance().strokeWidth().value(), 3.0);
    }
    QCOMPARE(table->layoutHeight(), 240.0);
    QCOMPARE(table->layoutFlowColumns(), 4);
    QVERIFY(near(table->layoutWidth(), 3 * pitch + width));
    // Body cell of slot 0, column 1 of flow column 1 is row 3, right-aligned.
    const qint64 R = 3, F = 4, C = 2;
    auto *cell = child<TextObject>(table, (2 * R + 2 * C + 2) * F + (1 * R + 0) * C + 1);
    QCOMPARE(cell->richText().value(), Table::cellHtml(30 / 3.5277777777777777, "3"));
    QCOMPARE(cell->alignment().value(), 2);
    QVERIFY(near(cell->location().value(), glm::dvec3(pitch + 207 + 10.5, 60 + 10.5, 0)));
}

void tst_ScheduleTableLayout::liveRefreshHidesEmptyColumns()
{
    Sheet sheet;
    Table *table = sheet.liveTable(result(10), 250);
    table->applyLiveResult(result(4));
    QVERIFY(!table->isOutOfDate());
    QCOMPARE(table->layoutFlowColumns(), 2);
    const double width = 407.0;
    QVERIFY(near(table->layoutWidth(), width + 90 + width));
    QVERIFY(hidden(child<RectangleObject>(table, 2)));
    QVERIFY(hidden(child<RectangleObject>(table, 3)));
    QVERIFY(hidden(child<RectangleObject>(table, 4 + 3))); // header band of the last column
    const qint64 R = 3, F = 4, C = 2;
    auto *lastHeader = child<TextObject>(table, (2 * R + C + 2) * F + 3 * C);
    QVERIFY(lastHeader->richText().value().isEmpty());
    auto *rule = child<LineObject>(table, (R + 2) * F + 3 * (R + 1) + 1);
    QCOMPARE(rule->appearance().strokeWidth().value(), 0.0);
    QCOMPARE(frameHeight(child<RectangleObject>(table, 1)), 120.0);
}

void tst_ScheduleTableLayout::liveWidths()
{
    Sheet sheet;
    Table::LiveResult r = result(2);
    r.columns = {Table::Column{"a", "Type"}, Table::Column{"b", "Qty"},
                 Table::Column{"c", "Fix", 0x84, true, 50}};
    r.rows[0].cells = {QStringLiteral("1234567890"), QStringLiteral("abc"), QStringLiteral("7")};
    r.rows[1].cells = {QStringLiteral("x")};
    Table *table = sheet.liveTable(r, 0);
    const qint64 F = 1, R = 2, C = 3;
    const qint64 body = (2 * R + 2 * C + 2) * F;
    // 21 + 0.62 * 30 * 10 = 207; three characters give the minimum 150; fixed 50 gives 200.
    QVERIFY(near(child<TextObject>(table, body + 1)->location().value().x, 207 + 10.5));
    QVERIFY(near(child<TextObject>(table, body + 2)->location().value().x, 357 + 10.5));
    QVERIFY(near(table->layoutWidth(), 557));
    QCOMPARE(child<TextObject>(table, body + 2)->alignment().value(), 1);
    // An empty live cell only loses its text; it keeps its place.
    QVERIFY(child<TextObject>(table, body + C + 1)->richText().value().isEmpty());
}

void tst_ScheduleTableLayout::liveZebraAndGroups()
{
    Sheet sheet;
    Table *table = sheet.liveTable(result(5, QStringLiteral("DDSDD")), 0);
    table->zebra().setValue(true);
    table->regenerateLive();
    const qint64 R = 5, F = 1, C = 2;
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(!hidden(child<RectangleObject>(table, 2 * F + i)), i == 1 || i == 4);
    }
    auto *subtotal = child<TextObject>(table, (2 * R + 2 * C + 2) * F + 2 * C);
    QVERIFY(subtotal->fontBold().value());

    Sheet grouped;
    Table *groups = grouped.liveTable(result(3, QStringLiteral("HDD")), 0);
    const qint64 R2 = 3;
    const qint64 body = (2 * R2 + 2 * C + 2) * F;
    auto *label = child<TextObject>(groups, body);
    QCOMPARE(label->richText().value(), Table::cellHtml(30 / 3.5277777777777777, "Truss"));
    QVERIFY(label->fontBold().value());
    QCOMPARE(label->alignment().value(), 0);
    // The heading's own cells do not widen the column: 150 + 200 across, less the insets.
    QVERIFY(near(label->width().value(), 350 - 21));
    QVERIFY(child<TextObject>(groups, body + 1)->richText().value().isEmpty());
}

void tst_ScheduleTableLayout::liveWithoutHeaderOrRows()
{
    Sheet sheet;
    Table *table = sheet.liveTable(result(2), 0, false);
    const qint64 R = 2, F = 1, C = 2;
    QVERIFY(hidden(child<RectangleObject>(table, F)));
    QVERIFY(child<TextObject>(table, (2 * R + C + 2) * F)->richText().value().isEmpty());
    QCOMPARE(child<TextObject>(table, (2 * R + 2 * C + 2) * F)->location().value().y, 10.5);
    QCOMPARE(child<LineObject>(table, (R + 2) * F)->appearance().strokeWidth().value(), 0.0);

    Sheet empty;
    Table *none = empty.liveTable(result(0), 0);
    QCOMPARE(none->children().targets().size(), size_t(Table::liveRosterSize(1, 1, 2)));
    QCOMPARE(frameHeight(child<RectangleObject>(none, 0)), 60.0);
    QVERIFY(!hidden(child<RectangleObject>(none, 1)));
    QVERIFY(!child<TextObject>(none, (2 + 2 + 2))->richText().value().isEmpty());
    QCOMPARE(child<LineObject>(none, 3)->appearance().strokeWidth().value(), 0.0);
    QCOMPARE(child<LineObject>(none, 5)->appearance().strokeWidth().value(), 0.0);
}

void tst_ScheduleTableLayout::livePassesAreQuiet()
{
    Sheet sheet;
    Table *table = sheet.liveTable(result(4), 250);
    sheet.doc.clearUndos();
    sheet.doc.setModified(false);
    // A refresh outside any user action: no undo step, no modified mark.
    Table::LiveResult changed = result(4);
    changed.rows[1].cells[0] = QStringLiteral("Profile");
    table->applyLiveResult(changed);
    QVERIFY(sheet.doc.undoStackNames().isEmpty());
    QVERIFY(!sheet.doc.isModified());
    QVERIFY(child<TextObject>(table, (2 * 3 + 2 * 2 + 2) * 2 + 1 * 2)
                ->richText()
                .value()
                .contains(QStringLiteral("Profile")));
    // Inside a user action a pass with nothing to change records nothing.
    sheet.doc.openTransaction(QStringLiteral("Edit"));
    table->regenerateLive();
    table->regenerateLive();
    sheet.doc.commitTransaction();
    QVERIFY(sheet.doc.undoStackNames().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ScheduleTableLayout)
#include "tst_ScheduleTableLayout.moc"
