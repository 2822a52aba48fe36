#pragma once

#include <QToolButton>

namespace ads {

// A flat button of a dock area or floating window title bar (close, undock, tabs menu). The
// class exists so style sheets can address these buttons as "ads--CTitleBarButton".
class CTitleBarButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CTitleBarButton(QWidget *parent = nullptr) : QToolButton(parent)
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
    }
};

} // namespace ads
