// Input actions match key, mouse and wheel events exactly as their chords declare (first
// action of an id wins, only Shift, Control, Alt and Meta count, hold chords never match a key
// press) and turn into the same chords as hint lines.

#include "tools/drawing/InputMap.h"

#include <QTest>

using namespace Tavrin;

namespace {

enum { Select = 1, Constrain = 2, Rotate = 3, Empty = 4, Unknown = 99 };

InputMap sample()
{
    InputMap map;
    map.add(Select, QStringLiteral("Select"),
            {InputChord::keyChord(Qt::Key_Escape, Qt::ShiftModifier),
             InputChord::mouseChord(Qt::LeftButton, InputChord::Click)})
        .add(Select, QStringLiteral("Shadowed"), {InputChord::keyChord(Qt::Key_A)})
        .add(Constrain, QStringLiteral("Constrain"),
             {InputChord::holdChord(Qt::ShiftModifier),
              InputChord{InputChord::Key, 0, Qt::Key_C, Qt::ControlModifier, InputChord::Hold,
                         false}})
        .add(Rotate, QStringLiteral("Rotate"),
             {InputChord::wheelChord(Qt::AltModifier, true),
              InputChord::mouseChord(Qt::RightButton, InputChord::Drag, Qt::ControlModifier),
              InputChord::keyChord(Qt::Key_R, Qt::ControlModifier)})
        .add(Empty, QStringLiteral("Nothing"), {});
    return map;
}

} // namespace

class tst_InputMap : public QObject
{
    Q_OBJECT

private slots:
    void keyMatching_data();
    void keyMatching();
    void mouseAndWheel();
    void held_data();
    void held();
    void hints();
};

void tst_InputMap::keyMatching_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("matches");
    QTest::newRow("exact") << int(Select) << int(Qt::Key_Escape)
                           << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("extra modifier refused")
        << int(Select) << int(Qt::Key_Escape)
        << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << false;
    QTest::newRow("missing modifier")
        << int(Select) << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false;
    QTest::newRow("keypad modifier ignored")
        << int(Select) << int(Qt::Key_Escape)
        << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::KeypadModifier) << true;
    QTest::newRow("second action of the id never seen")
        << int(Select) << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
    QTest::newRow("hold chord with a key")
        << int(Constrain) << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("unknown id") << int(Unknown) << int(Qt::Key_Escape)
                                << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
}

void tst_InputMap::keyMatching()
{
    QFETCH(int, id);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, matches);
    const InputMap map = sample();
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCOMPARE(map.matches(id, &event), matches);

    InputChord lenient = InputChord::keyChord(Qt::Key_Escape, Qt::ShiftModifier, true);
    InputMap extra;
    extra.add(1, QStringLiteral("x"), {lenient});
    QKeyEvent both(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier);
    QVERIFY(extra.matches(1, &both));
    QVERIFY(!map.matches(Select, nullptr));
}

void tst_InputMap::mouseAndWheel()
{
    const InputMap map = sample();
    auto fits = [&map](int id, QEvent::Type type, Qt::MouseButton button,
                       Qt::KeyboardModifiers mods) {
        QMouseEvent event(type, QPointF(), QPointF(), button, button, mods);
        return map.matchesMouse(id, &event);
    };
    // A click chord fits a press and a double click; the gesture is not read.
    QVERIFY(fits(Select, QEvent::MouseButtonPress, Qt::LeftButton, {}));
    QVERIFY(fits(Select, QEvent::MouseButtonDblClick, Qt::LeftButton, {}));
    QVERIFY(!fits(Select, QEvent::MouseButtonPress, Qt::RightButton, {}));
    QVERIFY(fits(Rotate, QEvent::MouseButtonPress, Qt::RightButton, Qt::ControlModifier));
    QVERIFY(!fits(Unknown, QEvent::MouseButtonPress, Qt::LeftButton, {}));

    QVERIFY(map.matchesWheel(Rotate, Qt::AltModifier | Qt::ShiftModifier));
    QVERIFY(!map.matchesWheel(Rotate, Qt::ShiftModifier));
    QVERIFY(!map.matchesWheel(Select, {}));
    QVERIFY(!map.matchesWheel(Unknown, Qt::AltModifier));
}

void tst_InputMap::held_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("held");
    QTest::newRow("hold chord") << int(Constrain) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << true;
    QTest::newRow("hold chord with a key field")
        << int(Constrain) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("mouse chord with modifier")
        << int(Rotate) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("key chord with modifier never counts")
        << int(Select) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("nothing held") << int(Constrain) << Qt::KeyboardModifiers() << false;
    QTest::newRow("unknown id") << int(Unknown) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << false;
}

void tst_InputMap::held()
{
    QFETCH(int, id);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, held);
    QCOMPARE(sample().held(id, modifiers), held);
}

void tst_InputMap::hints()
{
    const InputMap map = sample();
    InputHints hints;
    map.append(hints, Select, true);
    map.append(hints, Select, false, QStringLiteral("Pick"));
    map.append(hints, Empty);
    map.append(hints, Unknown);
    QCOMPARE(hints.size(), 2);
    QCOMPARE(hints.at(0).label, QStringLiteral("Select"));
    QCOMPARE(hints.at(0).chords, map.action(Select)->chords);
    QVERIFY(hints.at(0).active);
    QCOMPARE(hints.at(1).label, QStringLiteral("Pick"));
    QVERIFY(hints.at(0) != hints.at(1));
    InputHints again;
    map.append(again, Select, true, QString());
    QCOMPARE(again.first(), hints.first());
}

QTEST_MAIN(tst_InputMap)
#include "tst_InputMap.moc"
