#include "shell/ui/window_placement_tracker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <vector>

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
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        screensChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &WindowPlacementTracker::screensChanged);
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
    if (rect) window_->move(rect->left, rect->top);
    // A place no screen shows any more would leave the window out of reach.
    keepOnScreen();
}

bool WindowPlacementTracker::keepOnScreen() {
    if (!window_) return false;
    std::vector<PlacementRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        screens.push_back({a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    }
    const QRect frame = window_->frameGeometry();
    const PlacementRect now{frame.left(), frame.top(), frame.left() + frame.width(),
                            frame.top() + frame.height()};
    const PlacementRect kept = keptOnScreen(now, screens);
    if (kept == now) return false;
    window_->move(kept.left, kept.top);
    return true;
}

void WindowPlacementTracker::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::availableGeometryChanged, this, &WindowPlacementTracker::screensChanged);
}

void WindowPlacementTracker::screensChanged() {
    // Queued: the platform moves its windows off a removed screen itself.
    QTimer::singleShot(0, this, [this] {
        if (window_ && window_->isVisible() && keepOnScreen()) save();
    });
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
