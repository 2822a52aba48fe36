// Object factory: exact, case-sensitive look-up that hands out fresh, document-less objects, the
// warning for unknown names, replacement on re-registration and the sorted name list.
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"

#include <QtTest>

using namespace Tavrin;

namespace {

class NamedObject : public DocumentObject
{
public:
    explicit NamedObject(QString typeName, int variant = 0)
        : m_typeName(std::move(typeName))
        , m_variant(variant)
    {
    }
    QString typeName() const override { return m_typeName; }
    int variant() const { return m_variant; }

private:
    QString m_typeName;
    int m_variant;
};

void registerAll()
{
    // Explicit and in a fixed order, as the application does at start-up.
    DocumentObjectFactory::registerType(QStringLiteral("LineObject"), [] {
        return new NamedObject(QStringLiteral("LineObject"));
    });
    DocumentObjectFactory::registerType(QStringLiteral("Actor"), [] {
        return new NamedObject(QStringLiteral("Actor"));
    });
    // An older name that now makes objects saving under their current name.
    DocumentObjectFactory::registerType(QStringLiteral("SceneObject2D3D"), [] {
        return new NamedObject(QStringLiteral("ComputedGeometryObject"));
    });
    DocumentObjectFactory::registerType(QStringLiteral("ComputedGeometryObject"), [] {
        return new NamedObject(QStringLiteral("ComputedGeometryObject"));
    });
    DocumentObjectFactory::registerType(QStringLiteral("autoRig"), [] {
        return new NamedObject(QStringLiteral("autoRig"));
    });
}

} // namespace

class tst_DocumentObjectFactory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void create_data();
    void create();
    void unknownNameWarnsAndGivesNull_data();
    void unknownNameWarnsAndGivesNull();
    void registeredTypesAreSorted();
    void reRegistrationReplaces();
};

void tst_DocumentObjectFactory::initTestCase()
{
    registerAll();
}

void tst_DocumentObjectFactory::create_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("line") << "LineObject" << "LineObject";
    QTest::newRow("older name") << "SceneObject2D3D" << "ComputedGeometryObject";
}

void tst_DocumentObjectFactory::create()
{
    QFETCH(QString, name);
    QFETCH(QString, typeName);

    std::unique_ptr<DocumentObject> first(DocumentObjectFactory::create(name));
    std::unique_ptr<DocumentObject> second(DocumentObjectFactory::create(name));
    QVERIFY(first);
    QVERIFY(second);
    QVERIFY(first.get() != second.get());
    QCOMPARE(first->typeName(), typeName);
    QCOMPARE(first->document(), nullptr);
    QVERIFY(first->id() != second->id());
}

void tst_DocumentObjectFactory::unknownNameWarnsAndGivesNull_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("other case") << "lineobject";
    QTest::newRow("empty") << "";
    QTest::newRow("trailing space") << "LineObject ";
    QTest::newRow("quote in name") << "Line\"Object";
}

void tst_DocumentObjectFactory::unknownNameWarnsAndGivesNull()
{
    QFETCH(QString, name);
    const QString warning = QStringLiteral("DocumentObjectFactory: unknown type \"%1\"").arg(name);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(DocumentObjectFactory::create(name), nullptr);
}

void tst_DocumentObjectFactory::registeredTypesAreSorted()
{
    // Upper case sorts before lower case: plain code-unit order.
    QCOMPARE(DocumentObjectFactory::registeredTypes(),
             QStringList({"Actor", "ComputedGeometryObject", "LineObject", "SceneObject2D3D",
                          "autoRig"}));
}

void tst_DocumentObjectFactory::reRegistrationReplaces()
{
    DocumentObjectFactory::registerType(QStringLiteral("LineObject"), [] {
        return new NamedObject(QStringLiteral("LineObject"), 2);
    });
    std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create("LineObject"));
    QVERIFY(object);
    QCOMPARE(static_cast<NamedObject *>(object.get())->variant(), 2);
    QCOMPARE(DocumentObjectFactory::registeredTypes().count(QStringLiteral("LineObject")), 1);

    // An empty constructor is a programmer error and leaves the registration alone.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SOFT ASSERT"));
    DocumentObjectFactory::registerType(QStringLiteral("LineObject"), {});
    object.reset(DocumentObjectFactory::create("LineObject"));
    QVERIFY(object);
}

QTEST_GUILESS_MAIN(tst_DocumentObjectFactory)
#include "tst_DocumentObjectFactory.moc"
