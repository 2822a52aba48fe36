// A tool set owns its tools in registration order, keeps in-development tools (the nine
// placeholders among them) out of sight unless the process-wide switch shows them, keeps the
// active tool the only checked one, and only asks for activation when an action is triggered.

#include "../ConfigSandbox.h"
#include "core/Document.h"
#include "tools/drawing/ConvertShapeTool.h"
#include "tools/drawing/DetailCalloutTool.h"
#include "tools/drawing/GroupTool.h"
#include "tools/drawing/ImageFillTool.h"
#include "tools/drawing/KeybindingsManager.h"
#include "tools/drawing/LineStyleTool.h"
#include "tools/drawing/LineTool.h"
#include "tools/drawing/LineWeightTool.h"
#include "tools/drawing/SmartGuidesTool.h"
#include "tools/drawing/SnappingTool.h"
#include "tools/drawing/SolidFillTool.h"
#include "tools/drawing/ToolSet.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;

namespace {

// A tool that records its activations and can be marked as in development.
class ProbeTool : public Tool
{
public:
    ProbeTool(const char *name, bool developing, QStringList *log)
        : m_developing(developing), m_log(log)
    {
        setToolName(name);
    }
    ~ProbeTool() override { *m_log << QStringLiteral("~") + englishName(); }
    bool inDevelopment() const override { return m_developing; }
    void activate(Document *document) override
    {
        Tool::activate(document);
        *m_log << QStringLiteral("+") + englishName();
    }
    void deactivate() override
    {
        *m_log << QStringLiteral("-") + englishName();
        Tool::deactivate();
    }

private:
    bool m_developing;
    QStringList *m_log;
};

QStringList names(const QList<Tool *> &tools)
{
    QStringList list;
    for (const Tool *tool : tools) {
        list << tool->englishName();
    }
    return list;
}

// The sequence of the set's signals, for checking their order.
void watch(ToolSet &set, QStringList &log)
{
    QObject::connect(&set, &ToolSet::activeToolChanged, &set, [&log](Tool *tool) {
        log << (tool ? "active " + tool->englishName() : QStringLiteral("active none"));
    });
    QObject::connect(&set, &ToolSet::toolsChanged, &set,
                     [&log] { log << QStringLiteral("tools"); });
}

} // namespace

class tst_ToolSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { ToolSet::setShowInDevelopmentTools(false); }
    void inDevelopmentToolsFollowTheSwitch();
    void activationAndChecks();
    void removeTool();
    void destructionOrder();
    void placeholders();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_ToolSet::initTestCase()
{
    m_sandbox = new ConfigSandbox;
    KeybindingsManager::instance();
}

void tst_ToolSet::inDevelopmentToolsFollowTheSwitch()
{
    QStringList life;
    QStringList signals_;
    ToolSet set(QStringLiteral("Design"), nullptr);
    watch(set, signals_);
    set.addTool(std::make_unique<ProbeTool>("A", false, &life));
    set.addTool(std::make_unique<ProbeTool>("Dev", true, &life));
    set.addTool(std::make_unique<ProbeTool>("C", false, &life));
    set.addTool(nullptr);
    QCOMPARE(signals_, (QStringList{"tools", "tools"}));
    QCOMPARE(names(set.tools()), (QStringList{"A", "C"}));
    QCOMPARE(names(set.hiddenTools()), QStringList{"Dev"});

    signals_.clear();
    ToolSet::setShowInDevelopmentTools(true);
    QCOMPARE(names(set.tools()), (QStringList{"A", "Dev", "C"}));
    QCOMPARE(signals_, QStringList{"tools"});

    Document doc;
    set.setActiveTool(set.tools().at(1), &doc);
    signals_.clear();
    ToolSet::setShowInDevelopmentTools(false);
    QCOMPARE(signals_, (QStringList{"active none", "tools"}));
    QCOMPARE(set.activeTool(), nullptr);
    QVERIFY(!set.hiddenTools().first()->isChecked());
}

void tst_ToolSet::activationAndChecks()
{
    QStringList life;
    ToolSet set(QStringLiteral("Design"), nullptr);
    set.addTool(std::make_unique<ProbeTool>("A", false, &life));
    set.addTool(std::make_unique<ProbeTool>("B", false, &life));
    Tool *a = set.tools().at(0);
    Tool *b = set.tools().at(1);
    QSignalSpy requested(&set, &ToolSet::toolActivationRequested);
    QSignalSpy active(&set, &ToolSet::activeToolChanged);

    // Triggering only asks; the host decides.
    a->trigger();
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.first().first().value<Tool *>(), a);
    QCOMPARE(set.activeTool(), nullptr);

    Document doc;
    Document other;
    set.setActiveTool(a, &doc);
    set.setActiveTool(a, &other);
    QCOMPARE(a->document(), &doc);
    set.setActiveTool(b, &doc);
    QVERIFY(!a->isChecked());
    QVERIFY(b->isChecked());
    QCOMPARE(life, (QStringList{"+A", "-A", "+B"}));
    set.setActiveTool(nullptr, &doc);
    QCOMPARE(active.count(), 3);
    QCOMPARE(active.last().first().value<Tool *>(), nullptr);
    QVERIFY(!b->isChecked());
}

void tst_ToolSet::removeTool()
{
    QStringList life;
    QStringList signals_;
    ToolSet set(QStringLiteral("Design"), nullptr);
    set.addTool(std::make_unique<ProbeTool>("A", false, &life));
    set.addTool(std::make_unique<ProbeTool>("Dev", true, &life));
    watch(set, signals_);
    Tool *a = set.tools().first();
    Tool *dev = set.hiddenTools().first();
    Document doc;
    set.setActiveTool(a, &doc);
    signals_.clear();

    std::unique_ptr<Tool> removed = set.removeTool(a);
    QCOMPARE(removed.get(), a);
    QCOMPARE(signals_, (QStringList{"active none", "tools"}));
    QVERIFY(!a->isChecked());
    QCOMPARE(a->document(), nullptr);
    QSignalSpy requested(&set, &ToolSet::toolActivationRequested);
    removed->trigger();
    QCOMPARE(requested.count(), 0);

    signals_.clear();
    QVERIFY(set.removeTool(dev));
    QVERIFY(signals_.isEmpty());
    QVERIFY(!set.removeTool(a));
    QVERIFY(!set.removeTool(nullptr));
}

void tst_ToolSet::destructionOrder()
{
    QStringList life;
    {
        ToolSet set(QStringLiteral("Design"), nullptr);
        set.addTool(std::make_unique<ProbeTool>("A", false, &life));
        set.addTool(std::make_unique<ProbeTool>("H1", true, &life));
        set.addTool(std::make_unique<ProbeTool>("B", false, &life));
        set.addTool(std::make_unique<ProbeTool>("H2", true, &life));
        Document doc;
        set.setActiveTool(set.tools().first(), &doc);
        life.clear();
    }
    // Hidden first, then visible, each from last to first; the active tool is not deactivated.
    QCOMPARE(life, (QStringList{"~H2", "~H1", "~B", "~A"}));
}

void tst_ToolSet::placeholders()
{
    ToolSet set(QStringLiteral("Design"), nullptr);
    set.addTool(std::make_unique<LineTool>());
    set.addTool(std::make_unique<ConvertShapeTool>());
    set.addTool(std::make_unique<DetailCalloutTool>());
    set.addTool(std::make_unique<GroupTool>());
    set.addTool(std::make_unique<ImageFillTool>());
    set.addTool(std::make_unique<LineStyleTool>());
    set.addTool(std::make_unique<LineWeightTool>());
    set.addTool(std::make_unique<SmartGuidesTool>());
    set.addTool(std::make_unique<SnappingTool>());
    set.addTool(std::make_unique<SolidFillTool>());
    QCOMPARE(names(set.tools()), QStringList{"Line"});
    QCOMPARE(names(set.hiddenTools()),
             (QStringList{"Convert Shape", "Detail Callout", "Group", "Image Fill", "Line Style",
                          "Line Weight", "Smart Guides", "Snapping", "Solid Fill"}));
    ToolSet::setShowInDevelopmentTools(true);
    QCOMPARE(set.tools().size(), 10);

    Document doc;
    for (Tool *tool : set.tools().mid(1)) {
        QVERIFY(tool->inDevelopment());
        QCOMPARE(tool->surface(), 0);
        QVERIFY(tool->iconPath().startsWith(QStringLiteral(":/icons/tools/drawing/")));
        set.setActiveTool(tool, &doc);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!tool->mousePressEvent(&press, QPointF(5, 5), &doc));
    }
    QVERIFY(doc.objects().empty());
    QVERIFY(doc.undoStackNames().isEmpty());

    // "Group" is the canvas's group command's binding, never the placeholder's.
    QVERIFY(!KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Group")).isEmpty());
    Tool *group = set.tools().at(3);
    QCOMPARE(group->englishName(), QStringLiteral("Group"));
    QVERIFY(group->shortcuts().isEmpty());
    QCOMPARE(group->toolTip(), QStringLiteral("Group"));
    QCOMPARE(set.tools().at(1)->toolTip(), QStringLiteral("Convert Shape"));
}

QTEST_MAIN(tst_ToolSet)
#include "tst_ToolSet.moc"
