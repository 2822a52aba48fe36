#pragma once

#include "tools/drawing/InputHint.h"

#include <QWidget>

namespace Tavrin {

// The status bar's painted row of key caps, mouse glyphs and labels, after a caption with the
// active tool's status line. Measuring and painting run through the one layout routine, so the
// size hint always matches what is drawn; what does not fit is clipped, never elided.
class InputHintBar : public QWidget
{
    Q_OBJECT

public:
    explicit InputHintBar(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    InputHints hints() const { return m_hints; }

    // Lays the bar out from the left, drawing when a painter is given; returns the total width.
    int layout(QPainter *painter) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text of a key's cap, e.g. "Esc", "⌫" or the key's portable text.
    static QString keyName(int key);

public slots:
    void setHints(const Tavrin::InputHints &hints);
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString m_caption;
    InputHints m_hints;
};

} // namespace Tavrin
