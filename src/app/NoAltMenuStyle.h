#pragma once

#include <QProxyStyle>

namespace Tavrin {

// The application style: the platform's default style, except that pressing Alt never moves
// the keyboard focus into the menu bar (Alt is a modifier of canvas and tool gestures).
class NoAltMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    NoAltMenuStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace Tavrin
