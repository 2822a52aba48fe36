// The persistent type registry: a fixed table of 55 storable names, every class the build holds
// registered under its table name and creating objects that save under that name again (the
// one older name excepted), and nothing registered outside the table.
#include "app/PersistentTypeRegistry.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"

#include <QtTest>

#include <memory>

using namespace Tavrin;

class tst_PersistentTypeRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void table();
    void nothingOutsideTheTable();
    void createsUnderItsName_data();
    void createsUnderItsName();
    void unknownNameIsNotCreatable();
};

void tst_PersistentTypeRegistry::initTestCase()
{
    PersistentTypeRegistry::registerAll();
    const QStringList missing = PersistentTypeRegistry::missingTypeNames();
    if (!missing.isEmpty()) {
        qInfo().noquote() << "Types without a class in this build:" << missing.join(u", ");
    }
}

void tst_PersistentTypeRegistry::table()
{
    const QStringList &names = PersistentTypeRegistry::typeNames();
    QCOMPARE(names.size(), 55);
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 55);
    QCOMPARE(names.constFirst(), QStringLiteral("Actor"));
    QCOMPARE(names.indexOf(QStringLiteral("SceneObject2D3D")),
             names.indexOf(QStringLiteral("ComputedGeometryObject")) + 1);
    QCOMPARE(names.constLast(), QStringLiteral("ScheduleTable"));
}

void tst_PersistentTypeRegistry::nothingOutsideTheTable()
{
    const QStringList &names = PersistentTypeRegistry::typeNames();
    for (const QString &registered : DocumentObjectFactory::registeredTypes()) {
        QVERIFY2(names.contains(registered), qPrintable(registered));
    }
    QVERIFY(!DocumentObjectFactory::registeredTypes().isEmpty());
}

void tst_PersistentTypeRegistry::createsUnderItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("savedAs");

    for (const QString &name : PersistentTypeRegistry::typeNames()) {
        const QString savedAs = name == QLatin1String("SceneObject2D3D")
                                    ? QStringLiteral("ComputedGeometryObject")
                                    : name;
        QTest::newRow(qPrintable(name)) << name << savedAs;
    }
}

void tst_PersistentTypeRegistry::createsUnderItsName()
{
    QFETCH(QString, name);
    QFETCH(QString, savedAs);

    if (!DocumentObjectFactory::registeredTypes().contains(name)) {
        QSKIP("no class for this type in this build yet");
    }
    const std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(name));
    QVERIFY(object);
    QCOMPARE(object->typeName(), savedAs);
    QVERIFY(!object->parent());
    QVERIFY(!object->document());
}

void tst_PersistentTypeRegistry::unknownNameIsNotCreatable()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown type")));
    QVERIFY(!DocumentObjectFactory::create(QStringLiteral("ScheduleObject")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown type")));
    QVERIFY(!DocumentObjectFactory::create(QStringLiteral("actor")));
}

QTEST_MAIN(tst_PersistentTypeRegistry)
#include "tst_PersistentTypeRegistry.moc"
