#pragma once

#include "tools/drawing/InputHint.h"

#include <QObject>
#include <QPointer>

namespace Tavrin {

// Collects the input hints of the views for the status bar: keeps the list of the view that
// published last, marks which hints are live for the modifier keys held right now, and emits
// only when what the bar shows changes. Views never talk to the status bar themselves.
class InputHintHub : public QObject
{
    Q_OBJECT

public:
    static InputHintHub &instance();

    void publish(QObject *source, const InputHints &hints);
    void withdraw(QObject *source);
    void refresh(bool force);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void hintsChanged(const Tavrin::InputHints &hints);

private:
    InputHintHub();

    QPointer<QObject> m_source;
    InputHints m_published;
    InputHints m_shown;
    int m_modifiers = 0;
};

} // namespace Tavrin
