// The palette layout shows registry tools minus hidden ones in the user's order, moves tools
// between sets without showing them twice, survives registry changes and restarts, and applies
// the data-tags migration exactly once.
#include "gui/settings/AppConfig.h"
#include "gui/settings/ToolLayoutConfig.h"
#include "tools/drawing/Tool.h"
#include "tools/drawing/ToolSet.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Tavrin;

namespace {

std::unique_ptr<Tool> makeTool(const QString &key, bool scripted = false)
{
    auto tool = std::make_unique<Tool>();
    if (scripted) {
        tool->setLayoutKey(key);
    } else {
        tool->setIconPath(key);
    }
    return tool;
}

} // namespace

class tst_ToolLayoutConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void toolKeyPrefersLayoutKey();
    void unorderedSetShowsRegistryMinusHidden();
    void moveToFrontStoresOrderAndNewToolsShowLast();
    void moveToSet_data();
    void moveToSet();
    void removeThenResetShowsToolAgain();
    void unknownKeysStayButDoNotResolve();
    void dataTagsMigrationRunsOnce();
    void layoutSurvivesReload();

private:
    void registerSets();

    std::unique_ptr<ToolSet> m_drawing;
    std::unique_ptr<ToolSet> m_basic;
};

void tst_ToolLayoutConfig::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
}

void tst_ToolLayoutConfig::init()
{
    QFile::remove(AppConfig::configFilePath());
    ToolLayoutConfig::instance().load();
    ToolLayoutConfig::instance().resetAll();
    registerSets();
}

void tst_ToolLayoutConfig::registerSets()
{
    m_drawing = std::make_unique<ToolSet>(QStringLiteral("Drawing"), nullptr);
    for (const char *key : {"a", "b", "c", "d"}) {
        m_drawing->addTool(makeTool(QLatin1String(key)));
    }
    m_basic = std::make_unique<ToolSet>(QStringLiteral("Basic"), nullptr);
    for (const char *key : {"x", "y"}) {
        m_basic->addTool(makeTool(QLatin1String(key)));
    }
    m_basic->addTool(makeTool(QString())); // no key: ignored
    ToolLayoutConfig::instance().setRegistry({m_drawing.get(), nullptr, m_basic.get()});
}

void tst_ToolLayoutConfig::toolKeyPrefersLayoutKey()
{
    Tool scripted;
    scripted.setIconPath(QStringLiteral(":/icons/tools/drawing/Line.svg"));
    QCOMPARE(ToolLayoutConfig::toolKey(&scripted),
             QStringLiteral(":/icons/tools/drawing/Line.svg"));
    scripted.setLayoutKey(QStringLiteral("script:demo/tool"));
    QCOMPARE(ToolLayoutConfig::toolKey(&scripted), QStringLiteral("script:demo/tool"));
    QVERIFY(ToolLayoutConfig::toolKey(nullptr).isEmpty());
}

void tst_ToolLayoutConfig::unorderedSetShowsRegistryMinusHidden()
{
    ToolLayoutConfig &config = ToolLayoutConfig::instance();
    QCOMPARE(config.displayKeys(QStringLiteral("Basic")), (QStringList{"x", "y"}));
    QSignalSpy spy(&config, &ToolLayoutConfig::changed);
    config.removeTool(QStringLiteral("b"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")), (QStringList{"a", "c", "d"}));
    QCOMPARE(config.displayTools(QStringLiteral("Drawing")).size(), 3);
    QVERIFY(config.displayKeys(QStringLiteral("Unknown")).isEmpty());
}

void tst_ToolLayoutConfig::moveToFrontStoresOrderAndNewToolsShowLast()
{
    ToolLayoutConfig &config = ToolLayoutConfig::instance();
    config.moveToFront(QStringLiteral("Drawing"), QStringLiteral("c"));
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")), (QStringList{"c", "a", "b", "d"}));
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("ToolLayout/Order/Drawing")).toStringList(),
             (QStringList{"c", "a", "b", "d"}));

    m_drawing->addTool(makeTool(QStringLiteral("script:new"), true));
    config.setRegistry({m_drawing.get(), m_basic.get()});
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")),
             (QStringList{"c", "a", "b", "d", "script:new"}));

    config.moveToBack(QStringLiteral("Drawing"), QStringLiteral("c"));
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")),
             (QStringList{"a", "b", "d", "script:new", "c"}));
}

void tst_ToolLayoutConfig::moveToSet_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("hideFirst");
    QTest::addColumn<QStringList>("basic");
    QTest::addColumn<QStringList>("drawing");

    QTest::newRow("to the front of another set")
        << "b" << 0 << false << QStringList{"b", "x", "y"} << QStringList{"a", "c", "d"};
    QTest::newRow("index beyond the end appends")
        << "b" << 99 << false << QStringList{"x", "y", "b"} << QStringList{"a", "c", "d"};
    QTest::newRow("negative index inserts at the head")
        << "a" << -3 << false << QStringList{"a", "x", "y"} << QStringList{"b", "c", "d"};
    QTest::newRow("hidden tool shows again")
        << "d" << 1 << true << QStringList{"x", "d", "y"} << QStringList{"a", "b", "c"};
    QTest::newRow("within its own set")
        << "y" << 0 << false << QStringList{"y", "x"} << QStringList{"a", "b", "c", "d"};
}

void tst_ToolLayoutConfig::moveToSet()
{
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(bool, hideFirst);
    QFETCH(QStringList, basic);
    QFETCH(QStringList, drawing);
    ToolLayoutConfig &config = ToolLayoutConfig::instance();
    if (hideFirst) {
        config.removeTool(key);
    }
    config.moveToSet(QStringLiteral("Basic"), key, index);
    QCOMPARE(config.displayKeys(QStringLiteral("Basic")), basic);
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")), drawing);
    // The registry still lists the tool under its own set; it resolves in the new one.
    QCOMPARE(config.displayTools(QStringLiteral("Basic")).size(), basic.size());
}

void tst_ToolLayoutConfig::removeThenResetShowsToolAgain()
{
    ToolLayoutConfig &config = ToolLayoutConfig::instance();
    config.moveToFront(QStringLiteral("Drawing"), QStringLiteral("d"));
    config.removeTool(QStringLiteral("c"));
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")), (QStringList{"d", "a", "b"}));
    config.resetAll();
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")), (QStringList{"a", "b", "c", "d"}));
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QVERIFY(file.value(QStringLiteral("ToolLayout/removed")).toStringList().isEmpty());
    QVERIFY(!file.contains(QStringLiteral("ToolLayout/Order/Drawing")));
}

void tst_ToolLayoutConfig::unknownKeysStayButDoNotResolve()
{
    ToolLayoutConfig &config = ToolLayoutConfig::instance();
    config.reorder(QStringLiteral("Drawing"), {"gone", "a"});
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")),
             (QStringList{"gone", "a", "b", "c", "d"}));
    QCOMPARE(config.displayTools(QStringLiteral("Drawing")).size(), 4);
}

void tst_ToolLayoutConfig::dataTagsMigrationRunsOnce()
{
    const QString dataTags = QStringLiteral(":/icons/tools/drawing/DataTags.svg");
    QFile::remove(AppConfig::configFilePath());
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("ToolLayout/Order/Drawing"), QStringList{"a", dataTags, "b"});
        file.setValue(QStringLiteral("ToolLayout/migrated"), QStringList{"other"});
    }
    ToolLayoutConfig &config = ToolLayoutConfig::instance();
    config.load();
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("ToolLayout/Order/Drawing")).toStringList(),
                 (QStringList{"a", "b"}));
        QCOMPARE(file.value(QStringLiteral("ToolLayout/migrated")).toStringList(),
                 (QStringList{"other", "datatags-to-paperwork"}));
    }
    // A later order that names the tool again keeps it: the migration does not run twice.
    config.reorder(QStringLiteral("Drawing"), {dataTags, "a"});
    config.load();
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")).first(), dataTags);
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("ToolLayout/migrated")).toStringList().size(), 2);
}

void tst_ToolLayoutConfig::layoutSurvivesReload()
{
    ToolLayoutConfig &config = ToolLayoutConfig::instance();
    config.moveToSet(QStringLiteral("Basic"), QStringLiteral("a"), 1);
    config.removeTool(QStringLiteral("y"));
    config.load();
    QCOMPARE(config.displayKeys(QStringLiteral("Basic")), (QStringList{"x", "a"}));
    QCOMPARE(config.displayKeys(QStringLiteral("Drawing")), (QStringList{"b", "c", "d"}));
}

QTEST_MAIN(tst_ToolLayoutConfig)
#include "tst_ToolLayoutConfig.moc"
