#include "shell/ui/window_placement_tracker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace qm {

namespace {

ScreenInfo currentScreen() {
    ScreenInfo s;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        s.width = screen->geometry().width();
        s.height = screen->geometry().height();
        s.pixelsPerInch = qRound(screen->logicalDotsPerInch());
    }
    return s;
}

}  // namespace

WindowPlacementTracker::WindowPlacementTracker(QWidget* window, PlacementStore& store,
                                               const std::string& key)
    : QObject(window), window_(window), placement_(store, key) {
    window->installEventFilter(this);
}

void WindowPlacementTracker::restore() {
    if (!window_) return;
    std::optional<PlacementRect> rect;
    try {
        rect = placement_.restore(currentScreen());
    } catch (const std::exception& e) {
        if (onError) onError(e.what());
        return;
    }
    if (!rect) return;
    // A position that no screen shows any more would leave the window out of
    // reach; it keeps its place then.
    QRect wanted(QPoint(rect->left, rect->top), window_->frameGeometry().size());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(wanted)) {
            window_->move(wanted.topLeft());
            return;
        }
    }
}

void WindowPlacementTracker::save() { saveNow(false); }

void WindowPlacementTracker::saveAtEnd() { saveNow(true); }

void WindowPlacementTracker::saveNow(bool destroying) {
    if (!window_) return;
    const QRect frame = window_->frameGeometry();
    WindowState w;
    w.normalRect = {frame.left(), frame.top(), frame.left() + frame.width(),
                    frame.top() + frame.height()};
    w.minimized = !window_->isVisible() || window_->isMinimized();
    w.destroying = destroying;
    try {
        placement_.save(currentScreen(), w);
    } catch (const std::exception& e) {
        if (onError) onError(e.what());
    }
}

bool WindowPlacementTracker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show) restore();
    return false;
}

}  // namespace qm
