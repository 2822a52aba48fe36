// The project record is found or added once per document; custom fields keep trimmed,
// non-blank names; tokens reach fixed fields exactly as written and custom fields by name
// without regard to case, ignoring options, and writes through a token update or append.
#include "core/Document.h"
#include "scene/data/ProjectInfo.h"

#include <QtTest>

using namespace Tavrin;

class tst_ProjectInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findOrCreateOnce();
    void customFieldsTrimAndDrop();
    void valueForToken_data();
    void valueForToken();
    void setValueForToken_data();
    void setValueForToken();
};

void tst_ProjectInfo::findOrCreateOnce()
{
    QCOMPARE(ProjectInfo::findOrCreate(nullptr), nullptr);
    Document doc;
    doc.openTransaction(QStringLiteral("Project"));
    ProjectInfo *info = ProjectInfo::findOrCreate(&doc);
    QVERIFY(info);
    QCOMPARE(ProjectInfo::findOrCreate(&doc), info);
    doc.commitTransaction();
    QCOMPARE(doc.objects().size(), size_t(1));
    QCOMPARE(info->label().value(), QStringLiteral("Project Info"));
    QCOMPARE(info->displayUnit().value(), -1);
    QCOMPARE(doc.undoStackNames(), QStringList{QStringLiteral("Project")});
}

void tst_ProjectInfo::customFieldsTrimAndDrop()
{
    ProjectInfo info;
    info.setCustomFields({{QStringLiteral("  PO Number "), QStringLiteral(" 42 ")},
                          {QStringLiteral("   "), QStringLiteral("dropped")},
                          {QStringLiteral("Stage"), QString()}});
    const QList<ProjectInfo::Field> fields = info.customFields();
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0), ProjectInfo::Field("PO Number", " 42 "));
    QCOMPARE(fields.at(1), ProjectInfo::Field("Stage", ""));
    // A values list shorter than the names reads as empty values.
    info.customFieldValues().setValue({QStringLiteral("x")});
    QCOMPARE(info.customFields().at(1).second, QString());
}

void tst_ProjectInfo::valueForToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fixed") << "project.name"
                           << "Arena Tour";
    QTest::newRow("fixed with options") << " revision | case=upper"
                                        << "C";
    QTest::newRow("custom ignores case and options") << "project.po number|case=upper"
                                                     << "42";
    QTest::newRow("missing custom") << "project.Budget"
                                    << "";
    QTest::newRow("fixed keys are case-sensitive") << "Revision"
                                                   << "";
    QTest::newRow("project.Name is a custom field") << "project.Name"
                                                    << "custom name";
    QTest::newRow("other key") << "sheet.name"
                               << "";
}

void tst_ProjectInfo::valueForToken()
{
    QFETCH(QString, token);
    QFETCH(QString, expected);
    ProjectInfo info;
    info.projectName().setValue(QStringLiteral("Arena Tour"));
    info.revision().setValue(QStringLiteral("C"));
    info.setCustomFields({{QStringLiteral("PO Number"), QStringLiteral("42")},
                          {QStringLiteral("Name"), QStringLiteral("custom name")}});
    QCOMPARE(info.valueForToken(token), expected);
}

void tst_ProjectInfo::setValueForToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    const QStringList before{"PO Number"};
    QTest::newRow("fixed") << "project.name"
                           << "New" << before << QStringList{"42"};
    QTest::newRow("existing custom keeps its name") << "project.PO NUMBER"
                                                    << "" << before << QStringList{"New"};
    QTest::newRow("new custom appends")
        << "project.Stage Manager"
        << "" << QStringList{"PO Number", "Stage Manager"} << QStringList{"42", "New"};
    QTest::newRow("empty custom name") << "project."
                                       << "" << before << QStringList{"42"};
    QTest::newRow("other key") << "date"
                               << "" << before << QStringList{"42"};
}

void tst_ProjectInfo::setValueForToken()
{
    QFETCH(QString, token);
    QFETCH(QString, projectName);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    ProjectInfo info;
    info.setCustomFields({{QStringLiteral("PO Number"), QStringLiteral("42")}});
    info.setValueForToken(token, QStringLiteral("New"));
    QCOMPARE(info.projectName().value(), projectName);
    const std::vector<QString> &n = info.customFieldNames().value();
    const std::vector<QString> &v = info.customFieldValues().value();
    QCOMPARE(QStringList(n.cbegin(), n.cend()), names);
    QCOMPARE(QStringList(v.cbegin(), v.cend()), values);
}

QTEST_GUILESS_MAIN(tst_ProjectInfo)
#include "tst_ProjectInfo.moc"
