#include "shell/ui/screen_room.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace qm {

namespace {

QScreen* screenOf(const QWidget* window) {
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// A title bar and a thin border, as most window managers draw them.
constexpr QMargins kGuessedFrame(4, 30, 4, 4);

QMargins frameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    // No frame yet (not mapped, or the offscreen platform's, which draws none).
    if (frame == inner && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        return kGuessedFrame;
    return {inner.left() - frame.left(), inner.top() - frame.top(),
            frame.right() - inner.right(), frame.bottom() - inner.bottom()};
}

}  // namespace

QSize roomOnScreen(const QWidget* window) {
    QScreen* screen = screenOf(window);
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = frameOf(window);
    const QSize area = screen->availableGeometry().size();
    return {std::max(1, area.width() - frame.left() - frame.right()),
            std::max(1, area.height() - frame.top() - frame.bottom())};
}

void moveIntoScreen(QWidget* window) {
    QScreen* screen = screenOf(window);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    const QMargins margins = frameOf(window);
    if (frame == window->geometry()) frame = frame.marginsAdded(margins);
    QPoint at = frame.topLeft();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height())));
    if (at != frame.topLeft()) window->move(at);
}

QSize WholeScrollArea::sizeHint() const {
    const int f = 2 * frameWidth();
    QSize size(f, f);
    if (widget()) size += widgetResizable() ? widget()->sizeHint() : widget()->size();
    return size;
}

}  // namespace qm
