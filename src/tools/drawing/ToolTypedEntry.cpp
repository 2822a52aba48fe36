// The typed-entry half of Tool: a buffer of comma-separated fields, the three editing keys,
// field parsing and the hint lines every tool shares.

#include "tools/drawing/InputMap.h"
#include "tools/drawing/Tool.h"

#include "scene/data/SceneUnits.h"

#include <QKeyEvent>

#include <cmath>

namespace Tavrin {

namespace {

bool isDecimalDigit(QChar c)
{
    if (c.unicode() < 128) {
        return c >= u'0' && c <= u'9';
    }
    return c.category() == QChar::Number_DecimalDigit;
}

} // namespace

const InputMap &Tool::typedEntryMap()
{
    static const InputMap map = [] {
        InputMap built;
        built.add(TypeValue, Tool::tr("Type value"), {InputChord::keyChord(Qt::Key_Tab, {}, true)});
        built.add(Apply, Tool::tr("Apply"),
                  {InputChord::keyChord(Qt::Key_Return, {}, true),
                   InputChord::keyChord(Qt::Key_Enter, {}, true)});
        built.add(Erase, Tool::tr("Erase"), {InputChord::keyChord(Qt::Key_Backspace, {}, true)});
        return built;
    }();
    return map;
}

void Tool::clearTypedValue()
{
    if (!typedEntryInUse()) {
        return;
    }
    m_typedText.clear();
    m_typedActive = false;
    emit typedValueChanged(m_typedText);
    emit previewChanged();
}

QString Tool::typedFieldText(int index) const
{
    const QStringList fields = m_typedText.split(u',', Qt::KeepEmptyParts);
    if (index < 0 || index >= fields.size()) {
        return QString();
    }
    return fields.at(index);
}

bool Tool::typedFieldValue(int index, double &value, bool asLength) const
{
    const QString field = typedFieldText(index).trimmed();
    if (field.isEmpty()) {
        return false;
    }
    double parsed = 0.0;
    if (asLength) {
        if (!SceneUnits::parse(field, parsed, SceneUnits::instance()->unit())) {
            return false;
        }
    } else {
        bool ok = false;
        parsed = field.toDouble(&ok);
        if (!ok) {
            return false;
        }
    }
    if (!std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool Tool::handleTypedValueKey(QKeyEvent *event, Document *document)
{
    if (!event) {
        return false;
    }
    const InputMap &map = typedEntryMap();
    if (map.matches(TypeValue, event)) {
        // Tab toggles: on from off, and back to the pointer (dropping any text) from on.
        if (typedEntryInUse()) {
            m_typedText.clear();
            m_typedActive = false;
        } else {
            m_typedActive = true;
        }
        emit typedValueChanged(m_typedText);
        emit previewChanged();
        return true;
    }
    if (map.matches(Apply, event)) {
        if (!typedEntryInUse()) {
            return false;
        }
        commitTypedValue(document);
        return true;
    }
    if (map.matches(Erase, event)) {
        if (!m_typedText.isEmpty()) {
            m_typedText.chop(1);
            emit typedValueChanged(m_typedText);
        } else if (!m_typedActive) {
            return false;
        } else {
            m_typedActive = false;
        }
        emit previewChanged();
        return true;
    }

    const QString text = event->text();
    if (text.size() != 1) {
        return false;
    }
    const QChar c = text.at(0);
    const QString current = m_typedText.mid(m_typedText.lastIndexOf(u',') + 1);
    if (c == u',') {
        const int fields = m_typedText.isEmpty() ? 0 : int(m_typedText.count(u',')) + 1;
        if (fields >= typedValueMaxFields() || current.trimmed().isEmpty()) {
            return false;
        }
    } else if (c == u'-') {
        if (!current.isEmpty()) {
            return false;
        }
    } else if (c == u'.') {
        if (current.contains(u'.')) {
            return false;
        }
    } else if (!isDecimalDigit(c) && !typedValueAllowsChar(c)) {
        return false;
    }
    m_typedText.append(c);
    m_typedActive = true;
    emit typedValueChanged(m_typedText);
    emit previewChanged();
    return true;
}

bool Tool::isTypedEntryStartKey(const QKeyEvent *event) const
{
    if (!event) {
        return false;
    }
    if (typedEntryMap().matches(TypeValue, event)) {
        return true;
    }
    const QString text = event->text();
    if (text.size() != 1) {
        return false;
    }
    const QChar c = text.at(0);
    return isDecimalDigit(c) || c == u'-' || c == u'.' || typedValueAllowsChar(c);
}

void Tool::appendTypedEntryHints(InputHints &hints) const
{
    const InputMap &map = typedEntryMap();
    if (typedEntryInUse()) {
        const qsizetype before = hints.size();
        map.append(hints, Apply, false);
        if (hints.size() > before) {
            hints.last().chords = {hints.last().chords.first()};
        }
        // Tab now abandons the typed value and hands the point back to the pointer.
        map.append(hints, TypeValue, true, Tool::tr("Use cursor"));
    } else {
        map.append(hints, TypeValue, false);
    }
}

QPointF Tool::readoutPos(const QPointF &p) const
{
    const double scale = (m_viewScale > 0.0 && std::isfinite(m_viewScale)) ? m_viewScale : 1.0;
    const double offset = 18.0 / scale;
    return p + QPointF(offset, offset);
}

} // namespace Tavrin
