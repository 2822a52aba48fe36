// Protects the setter protocol of every attribute kind: a real change is recorded, stamped
// and signalled exactly once; no change does nothing; raw forms stay raw.

#include "KernelTestObjects.h"

#include "core/AttributeContainer.h"
#include "core/AttributeDiff.h"
#include "core/AttributeIntList.h"
#include "core/AttributeStringList.h"
#include "core/Document.h"
#include "core/Transaction.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>

using namespace Tavrin;
using KernelTest::Thing;

class tst_Attribute : public QObject
{
    Q_OBJECT

private slots:
    void unchangedValueDoesNothing();
    void nanAlwaysCounts();
    void changeOutsideTransactionIsStampedNotRecorded();
    void silentDocumentRecordsAndStampsNothing();
    void attributeOutsideDocumentKeepsItsTime();
    void assignFromVariantComparesStrictly();
    void structuralBump();
    void vectorForms();
    void vectorListForms_data();
    void vectorListForms();
    void containerMaps();
    void namesAreInternedAndCaseSensitive();
    void cloneCopiesValueOnly();
    void diffTolerance_data();
    void diffTolerance();
};

void tst_Attribute::unchangedValueDoesNothing()
{
    Document doc;
    Thing *t = KernelTest::add<Thing>(doc);
    t->width.setValue(2.0);
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Edit"));
    QSignalSpy changed(t, &DocumentObject::objectChanged);
    QSignalSpy modified(&doc, &Document::documentModified);
    t->width.setValue(2.0);
    t->name.setValue(QString());
    t->weights.setValue({});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(modified.count(), 0);
    QVERIFY(doc.currentTransaction()->snapshots().empty());
}

void tst_Attribute::nanAlwaysCounts()
{
    Document doc;
    Thing *t = KernelTest::add<Thing>(doc);
    doc.openTransaction(QStringLiteral("Edit"));
    QSignalSpy changed(t, &DocumentObject::objectChanged);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    t->width.setValue(nan);
    t->width.setValue(nan);
    t->weights.setValue({nan});
    t->weights.setValue({nan});
    QCOMPARE(changed.count(), 4);
    // First touch only: one snapshot per attribute, holding the value before the first change.
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(2));
    QCOMPARE(doc.currentTransaction()->snapshots()[0].priorValue.toDouble(), 0.0);
}

void tst_Attribute::changeOutsideTransactionIsStampedNotRecorded()
{
    Document doc;
    Thing *t = KernelTest::add<Thing>(doc);
    QSignalSpy changed(t, &DocumentObject::objectChanged);
    t->count.setValue(7);
    QCOMPARE(changed.count(), 1);
    QVERIFY(t->count.modifiedTime() > 0);
    QVERIFY(t->modifiedAt().value() > 0.0);
    QVERIFY(doc.currentTransaction() == nullptr);
    QVERIFY(doc.undoStack().empty());
}

void tst_Attribute::silentDocumentRecordsAndStampsNothing()
{
    Document doc;
    Thing *t = KernelTest::add<Thing>(doc);
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Edit"));
    doc.setSilent(true);
    QSignalSpy changed(t, &DocumentObject::objectChanged);
    t->count.setValue(3);
    doc.setSilent(false);
    QCOMPARE(t->count.value(), 3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(t->count.modifiedTime(), 0u);
    QVERIFY(!doc.isModified());
    QVERIFY(doc.currentTransaction()->snapshots().empty());
}

void tst_Attribute::attributeOutsideDocumentKeepsItsTime()
{
    Thing t;
    t.width.setModifiedTime(42);
    t.width.setValue(5.0);
    QCOMPARE(t.width.value(), 5.0);
    QCOMPARE(t.width.modifiedTime(), 42u);
}

void tst_Attribute::assignFromVariantComparesStrictly()
{
    Document doc;
    Thing *t = KernelTest::add<Thing>(doc);
    t->count.setValue(5);
    doc.openTransaction(QStringLiteral("Edit"));
    QSignalSpy changed(t, &DocumentObject::objectChanged);
    t->count.assignFromVariant(5);
    QCOMPARE(changed.count(), 0);
    // Qt would call "5" equal to 5; the generic setter must see a change of form.
    t->count.assignFromVariant(QStringLiteral("5"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(1));
    t->flag.assignFromVariant(QStringLiteral("true"));
    QCOMPARE(t->flag.value(), true);
    QCOMPARE(changed.count(), 2);
}

void tst_Attribute::structuralBump()
{
    Thing t;
    t.name.setStructural(true);
    const quint64 before = structuralGeneration();
    t.name.setValue(QStringLiteral("a"));
    t.name.setValue(QStringLiteral("a"));
    QCOMPARE(structuralGeneration(), before + 1);
    t.width.setValue(1.0);
    QCOMPARE(structuralGeneration(), before + 1);
}

void tst_Attribute::vectorForms()
{
    AttributeVector v(glm::dvec3(1, 2, 3));
    v.fromVariant(QVariantList{9.0, 8.0});
    QCOMPARE(v.value(), glm::dvec3(1, 2, 3));
    v.fromVariant(QVariantList{4.0, QStringLiteral("5"), 6, 7});
    QCOMPARE(v.value(), glm::dvec3(4, 5, 6));
    QCOMPARE(v.toVariant(), QVariant(QVariantList{4.0, 5.0, 6.0}));
}

void tst_Attribute::vectorListForms_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<int>("count");
    auto packed = [](int vectors, int extra) {
        QByteArray bytes;
        for (int i = 0; i < vectors * 3; ++i) {
            double v = i + 0.5;
            quint64 bits;
            std::memcpy(&bits, &v, 8);
            char le[8];
            qToLittleEndian(bits, le);
            bytes.append(le, 8);
        }
        bytes.append(QByteArray(extra, '\0'));
        return QVariant(bytes);
    };
    QTest::newRow("48 bytes") << packed(2, 0) << 2;
    QTest::newRow("50 bytes") << packed(2, 2) << 0;
    QTest::newRow("mixed lists") << QVariant(QVariantList{QVariantList{1, 2}, QVariantList{1, 2, 3},
                                                          QVariantList{1, 2, 3, 4}})
                                 << 2;
}

void tst_Attribute::vectorListForms()
{
    QFETCH(QVariant, input);
    QFETCH(int, count);
    AttributeVectorList list(std::vector<glm::dvec3>{glm::dvec3(9)});
    list.fromVariant(input);
    QCOMPARE(int(list.value().size()), count);
    if (QTest::currentDataTag() == QByteArray("48 bytes")) {
        QCOMPARE(list.value()[1], glm::dvec3(3.5, 4.5, 5.5));
    }
}

void tst_Attribute::containerMaps()
{
    Thing t;
    QCOMPARE(t.attributeModifiedTimesToMap().size(), 0);
    AttributeInt first;
    AttributeInt second;
    AttributeContainer c;
    c.addAttribute(&first, QStringLiteral("Same"));
    c.addAttribute(&second, QStringLiteral("Same"));
    first.fromVariant(1);
    second.fromVariant(2);
    QCOMPARE(c.attributesToVariantMap().value(QStringLiteral("Same")).toInt(), 2);

    t.attributesFromVariantMap({{QStringLiteral("Width"), 2.5},
                                {QStringLiteral("Unknown"), 1},
                                {QStringLiteral("Others"), QStringList{QStringLiteral("junk")}}});
    QCOMPARE(t.width.value(), 2.5);
    QCOMPARE(t.others.linkedIds().size(), size_t(1));
    QVERIFY(t.others.linkedIds()[0].isNull());
    t.attributeModifiedTimesFromMap({{QStringLiteral("Width"), 77}});
    QCOMPARE(t.attributeModifiedTimesToMap(), QVariantMap({{QStringLiteral("Width"), 77u}}));
}

void tst_Attribute::namesAreInternedAndCaseSensitive()
{
    Thing a;
    Thing b;
    QCOMPARE(a.width.internedName(), b.width.internedName());
    QVERIFY(a.attributeByName(QStringLiteral("Label")) == &a.label());
    QVERIFY(a.attributeByName(QStringLiteral("label")) == nullptr);
}

void tst_Attribute::cloneCopiesValueOnly()
{
    Thing t;
    t.name.setStructural(true);
    t.name.setModifiedTime(9);
    t.name.fromVariant(QStringLiteral("x"));
    const std::unique_ptr<Attribute> copy = t.name.clone();
    QCOMPARE(copy->toVariant().toString(), QStringLiteral("x"));
    QVERIFY(copy->name().isEmpty());
    QVERIFY(copy->owner() == nullptr);
    QCOMPARE(copy->modifiedTime(), 0u);
    QVERIFY(!copy->isStructural());
}

void tst_Attribute::diffTolerance_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("angle tight") << QStringLiteral("StartAngle") << 5e-7 << false;
    QTest::newRow("width loose") << QStringLiteral("Width") << 5e-7 << true;
    QTest::newRow("nan") << QStringLiteral("Width") << std::nan("") << false;
}

void tst_Attribute::diffTolerance()
{
    QFETCH(QString, name);
    QFETCH(double, b);
    QFETCH(bool, equal);
    AttributeFloat x(0.0);
    AttributeFloat y(b);
    AttributeContainer c;
    c.addAttribute(&x, name);
    c.addAttribute(&y, name);
    QCOMPARE(AttributeDiff::valuesEqual(&x, &y), equal);
    AttributeInt i;
    QVERIFY(!AttributeDiff::valuesEqual(&x, &i));
}

QTEST_GUILESS_MAIN(tst_Attribute)
#include "tst_Attribute.moc"
