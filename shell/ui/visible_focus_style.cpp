#include "shell/ui/visible_focus_style.h"

#include <QPainter>
#include <QStyleOption>

namespace qm {

namespace {

constexpr int kWidth = 2;

bool keyboardFocus(const QStyleOption* option) {
    return (option->state & QStyle::State_HasFocus) &&
           (option->state & QStyle::State_KeyboardFocusChange);
}

// A frame just inside `rect`, dark enough to show on a selected row too.
void drawFrame(QPainter* painter, const QRect& rect, const QPalette& palette) {
    painter->save();
    QPen pen(palette.color(QPalette::Highlight).darker(140), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawRect(QRectF(rect).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0,
                                            -kWidth / 2.0));
    painter->restore();
}

}  // namespace

void VisibleFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        // Item views and check boxes ask for this around what has the focus.
        if (option->state & State_KeyboardFocusChange) drawFrame(painter, option->rect, option->palette);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void VisibleFocusStyle::drawControl(ControlElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && keyboardFocus(option))
        drawFrame(painter, option->rect.adjusted(1, 1, -1, -1), option->palette);
}

}  // namespace qm
