#pragma once
// The desktop style with a keyboard focus that can be seen: once the
// keyboard has moved the focus in a window, the focused button, box or item
// gets a two-pixel frame in the highlight colour, where the style's own mark
// is a faint line or nothing at all. The mouse alone shows no frame.

#include <QProxyStyle>

namespace qm {

class VisibleFocusStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace qm
