#pragma once

// Plays the canvas side of the tool contract for the tests: writes the view context (scale,
// raw and resolved cursor point) before it forwards an event, maps document points to view
// pixels at that scale, and builds the Qt events a view would pass on.

#include "tools/drawing/Tool.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>

class ToolTestHost
{
public:
    explicit ToolTestHost(Tavrin::Tool &tool, Tavrin::Document *document, double scale = 1.0)
        : m_tool(tool), m_document(document), m_scale(scale)
    {
    }

    Tavrin::Document *document() const { return m_document; }

    bool press(QPointF doc, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, pixel(doc), pixel(doc), button, button,
                          Qt::NoModifier);
        prepare(doc, false);
        return m_tool.mousePressEvent(&event, doc, m_document);
    }
    bool move(QPointF doc, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(QEvent::MouseMove, pixel(doc), pixel(doc), Qt::NoButton, held,
                          Qt::NoModifier);
        prepare(doc, true);
        return m_tool.mouseMoveEvent(&event, doc, m_document);
    }
    bool release(QPointF doc, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, pixel(doc), pixel(doc), button, Qt::NoButton,
                          Qt::NoModifier);
        prepare(doc, false);
        return m_tool.mouseReleaseEvent(&event, doc, m_document);
    }
    bool click(QPointF doc)
    {
        press(doc);
        return release(doc);
    }
    bool key(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        return m_tool.keyPressEvent(&event, m_document);
    }
    // Types each character as its own key press; returns how many were consumed.
    int type(const QString &text)
    {
        int consumed = 0;
        for (QChar c : text) {
            consumed += key(keyFor(c), QString(c)) ? 1 : 0;
        }
        return consumed;
    }

    static int keyFor(QChar c)
    {
        if (c.isDigit()) {
            return Qt::Key_0 + c.digitValue();
        }
        switch (c.unicode()) {
        case u',':
            return Qt::Key_Comma;
        case u'-':
            return Qt::Key_Minus;
        case u'.':
            return Qt::Key_Period;
        case u' ':
            return Qt::Key_Space;
        default:
            return Qt::Key_unknown;
        }
    }

private:
    QPointF pixel(QPointF doc) const { return doc * m_scale; }
    void prepare(QPointF doc, bool isMove)
    {
        m_tool.setViewScale(m_scale);
        m_tool.setRawCursorPoint(doc);
        if (isMove) {
            m_tool.setCursorPoint(doc, true, false);
        }
    }

    Tavrin::Tool &m_tool;
    Tavrin::Document *m_document = nullptr;
    double m_scale = 1.0;
};
