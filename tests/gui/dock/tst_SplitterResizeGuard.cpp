// A splitter drag next to a native view resizes on release and shows its line in a top-level
// mirror band until the drag ends; other splitters keep their own resize mode.

#include "gui/dock/SplitterResizeGuard.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSplitter>
#include <QTest>
#include <QWindow>

using namespace Tavrin;

namespace {

void press(QWidget *w, Qt::MouseButton button)
{
    const QPointF p(1, 1);
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class tst_SplitterResizeGuard : public QObject
{
    Q_OBJECT

private slots:
    void dragEnds_data();
    void dragEnds();
    void splitterWithoutNativeViewKeepsItsMode();
    void rightButtonChangesNothing();
};

void tst_SplitterResizeGuard::dragEnds_data()
{
    QTest::addColumn<int>("ending");
    QTest::newRow("indicator hidden") << int(QEvent::Hide);
    QTest::newRow("mouse released") << int(QEvent::MouseButtonRelease);
    QTest::newRow("application left") << int(QEvent::ApplicationDeactivate);
}

void tst_SplitterResizeGuard::dragEnds()
{
    QFETCH(int, ending);
    SplitterResizeGuard guard;
    qApp->installEventFilter(&guard);
    QSplitter splitter;
    splitter.addWidget(new QLabel(QStringLiteral("panel")));
    splitter.addWidget(QWidget::createWindowContainer(new QWindow));
    splitter.resize(600, 400);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    QVERIFY(splitter.opaqueResize());

    press(splitter.handle(1), Qt::LeftButton);
    QCOMPARE(guard.trackedSplitter(), &splitter);
    QVERIFY(!splitter.opaqueResize());
    QCOMPARE(splitter.property("_tavrin_baseOpaqueResize").toBool(), true);

    // The splitter's own drag line (a rubber band child) is mirrored at its screen place.
    auto *line = new QRubberBand(QRubberBand::Line, &splitter);
    line->setGeometry(200, 0, 2, 400);
    line->show();
    QVERIFY(guard.mirrorBand() && guard.mirrorBand()->isVisible());
    QCOMPARE(guard.mirrorBand()->geometry(),
             QRect(splitter.mapToGlobal(QPoint(200, 0)), QSize(2, 400)));
    line->move(250, 0);
    QCOMPARE(guard.mirrorBand()->geometry().topLeft(), splitter.mapToGlobal(QPoint(250, 0)));

    if (ending == QEvent::Hide) {
        line->hide();
    } else if (ending == QEvent::MouseButtonRelease) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(splitter.handle(1), &e);
    } else {
        QEvent e(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &e);
    }
    QVERIFY(!guard.trackedSplitter());
    QVERIFY(!guard.mirrorBand()->isVisible());
    QVERIFY(!splitter.opaqueResize()); // decided again at the next press
    qApp->removeEventFilter(&guard);
}

void tst_SplitterResizeGuard::splitterWithoutNativeViewKeepsItsMode()
{
    SplitterResizeGuard guard;
    qApp->installEventFilter(&guard);
    QSplitter splitter;
    splitter.addWidget(new QLabel(QStringLiteral("a")));
    splitter.addWidget(new QLabel(QStringLiteral("b")));
    splitter.setOpaqueResize(true);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    press(splitter.handle(1), Qt::LeftButton);
    QVERIFY(!guard.trackedSplitter());
    QVERIFY(splitter.opaqueResize());
    // A splitter the guard switched before gets its first setting back.
    splitter.setOpaqueResize(false);
    press(splitter.handle(1), Qt::LeftButton);
    QVERIFY(splitter.opaqueResize());
    qApp->removeEventFilter(&guard);
}

void tst_SplitterResizeGuard::rightButtonChangesNothing()
{
    SplitterResizeGuard guard;
    qApp->installEventFilter(&guard);
    QSplitter splitter;
    splitter.addWidget(new QLabel(QStringLiteral("panel")));
    splitter.addWidget(QWidget::createWindowContainer(new QWindow));
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    press(splitter.handle(1), Qt::RightButton);
    QVERIFY(!guard.trackedSplitter());
    QVERIFY(splitter.opaqueResize());
    QVERIFY(!splitter.property("_tavrin_baseOpaqueResize").isValid());
    qApp->removeEventFilter(&guard);
}

QTEST_MAIN(tst_SplitterResizeGuard)
#include "tst_SplitterResizeGuard.moc"
