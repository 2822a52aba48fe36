// The hub shows the hints of the view that published last, lights modifier hints while their
// modifiers are held, and emits only when what the bar shows changes.
#include "gui/widgets/InputHintHub.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Tavrin;

namespace {

InputChord shiftClick()
{
    return InputChord{InputChord::Mouse, Qt::LeftButton, 0, Qt::ShiftModifier, InputChord::Click};
}

InputChord shiftTab()
{
    return InputChord{InputChord::Key, 0, Qt::Key_Tab, Qt::ShiftModifier, InputChord::Press};
}

void sendKey(QObject *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class tst_InputHintHub : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void publishEmitsOnChangeOnly();
    void withdrawOnlyFromTheSource();
    void modifierKeysLightHints_data();
    void modifierKeysLightHints();
    void destroyedSourceCountsAsNone();

private:
    QObject m_view;
    QObject m_otherView;
    QObject m_target;
};

void tst_InputHintHub::init()
{
    InputHintHub::instance().withdraw(&m_view);
    InputHintHub::instance().withdraw(&m_otherView);
}

void tst_InputHintHub::publishEmitsOnChangeOnly()
{
    InputHintHub &hub = InputHintHub::instance();
    QSignalSpy spy(&hub, &InputHintHub::hintsChanged);
    const InputHints hints{{{shiftTab()}, QStringLiteral("Previous field"), true}};

    hub.publish(&m_view, hints);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.last().first().value<InputHints>(), hints);

    hub.publish(&m_view, hints);
    QCOMPARE(spy.size(), 1);

    hub.publish(&m_otherView, hints);
    QCOMPARE(spy.size(), 2);

    InputHints changed = hints;
    changed[0].label = QStringLiteral("Back");
    hub.publish(&m_otherView, changed);
    QCOMPARE(spy.size(), 3);
}

void tst_InputHintHub::withdrawOnlyFromTheSource()
{
    InputHintHub &hub = InputHintHub::instance();
    hub.publish(&m_view, {{{shiftTab()}, QStringLiteral("Back"), false}});
    QSignalSpy spy(&hub, &InputHintHub::hintsChanged);
    hub.withdraw(&m_otherView);
    QCOMPARE(spy.size(), 0);
    hub.withdraw(&m_view);
    QCOMPARE(spy.size(), 1);
    QVERIFY(spy.last().first().value<InputHints>().isEmpty());

    // With nothing published, modifier keys are ignored.
    sendKey(&m_target, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    sendKey(&m_target, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(spy.size(), 1);
}

void tst_InputHintHub::modifierKeysLightHints_data()
{
    QTest::addColumn<QList<InputChord>>("chords");
    QTest::addColumn<bool>("published");
    QTest::addColumn<QList<bool>>("afterPressRelease");
    QTest::addColumn<int>("emissions");

    QTest::newRow("shift click lights while shift is held")
        << QList<InputChord>{shiftClick()} << false << QList<bool>{true, false} << 2;
    QTest::newRow("shift tab keeps its published flag")
        << QList<InputChord>{shiftTab()} << true << QList<bool>{true, true} << 0;
    QTest::newRow("hold chord counts")
        << QList<InputChord>{{InputChord::Key, 0, 0, Qt::ShiftModifier, InputChord::Hold}} << false
        << QList<bool>{true, false} << 2;
    QTest::newRow("modifiers of all alternatives must be held")
        << QList<InputChord>{shiftClick(),
                             {InputChord::Wheel, 0, 0, Qt::ControlModifier, InputChord::Scroll}}
        << true << QList<bool>{false, false} << 0;
}

void tst_InputHintHub::modifierKeysLightHints()
{
    QFETCH(QList<InputChord>, chords);
    QFETCH(bool, published);
    QFETCH(QList<bool>, afterPressRelease);
    QFETCH(int, emissions);
    InputHintHub &hub = InputHintHub::instance();
    InputHints shown;
    const QMetaObject::Connection keep =
        connect(&hub, &InputHintHub::hintsChanged, this,
                [&shown](const InputHints &hints) { shown = hints; });
    hub.publish(&m_view, {{chords, QStringLiteral("Add to selection"), published}});
    QSignalSpy spy(&hub, &InputHintHub::hintsChanged);

    sendKey(&m_target, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); // not a modifier key
    QCOMPARE(spy.size(), 0);
    sendKey(&m_target, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    const bool pressed = shown[0].active;
    sendKey(&m_target, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    const bool released = shown[0].active;
    disconnect(keep);
    QCOMPARE((QList<bool>{pressed, released}), afterPressRelease);
    QCOMPARE(spy.size(), emissions);
}

void tst_InputHintHub::destroyedSourceCountsAsNone()
{
    InputHintHub &hub = InputHintHub::instance();
    const InputHints hints{{{shiftTab()}, QStringLiteral("Back"), false}};
    auto view = std::make_unique<QObject>();
    hub.publish(view.get(), hints);
    view.reset();
    QSignalSpy spy(&hub, &InputHintHub::hintsChanged);
    hub.publish(nullptr, hints);
    QCOMPARE(spy.size(), 0); // none and none, same list
    hub.publish(&m_view, hints);
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(tst_InputHintHub)
#include "tst_InputHintHub.moc"
