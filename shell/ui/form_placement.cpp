#include "shell/ui/form_placement.h"

#include <sys/stat.h>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

#include "shell/directories.h"

namespace qm {

namespace {

const std::string kMissing = std::string("\x01", 1);

void MakeFolders(const std::string& path) {
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0700);
}

}  // namespace

TIniPlacementStorage::TIniPlacementStorage(std::string path) : path_(std::move(path)) {
    store_.IniFileName = path_;
    store_.UseExeDir = false;
}

std::string TIniPlacementStorage::DefaultPath() {
    return XdgConfigHome() + "/Quillmark/placement.ini";
}

std::optional<std::string> TIniPlacementStorage::ReadString(const std::string& key,
                                                            const std::string& name) {
    std::string value = store_.ReadString(key, name, kMissing);
    if (value == kMissing) return std::nullopt;
    return value;
}

void TIniPlacementStorage::WriteString(const std::string& key, const std::string& name,
                                       const std::string& value) {
    MakeFolders(path_);
    store_.WriteString(key, name, value);
}

TFormPlacement::TFormPlacement(QWidget* window, TPlacementStorage& storage, const std::string& key)
    : QObject(window), window_(window), storage_(storage), logic_(storage, key) {
    setObjectName(QStringLiteral("JvFormPlacement1"));
    window->installEventFilter(this);
}

TPlacementScreen TFormPlacement::CurrentScreen() {
    TPlacementScreen s;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        s.Width = screen->geometry().width();
        s.Height = screen->geometry().height();
        s.PixelsPerInch = qRound(screen->logicalDotsPerInch());
    }
    return s;
}

void TFormPlacement::RestoreFormPlacement() {
    if (!window_) return;
    std::optional<TPlacementRect> rect;
    try {
        rect = logic_.RestoreFormPlacement(CurrentScreen());
    } catch (const std::exception& e) {
        if (OnError) OnError(e.what());
        return;
    }
    if (!rect) return;
    // A position that no screen shows any more would leave the window out of
    // reach; it keeps its place then.
    QRect wanted(QPoint(rect->Left, rect->Top), window_->frameGeometry().size());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(wanted)) {
            window_->move(wanted.topLeft());
            return;
        }
    }
}

void TFormPlacement::SaveFormPlacement() {
    Save(false);
}

void TFormPlacement::SaveAtEnd() {
    if (!logic_.SavedSinceRestore()) Save(true);
}

void TFormPlacement::Save(bool destroying) {
    if (!window_) return;
    const QRect frame = window_->frameGeometry();
    TPlacementWindow w;
    w.NormPos = {frame.left(), frame.top(), frame.left() + frame.width(),
                 frame.top() + frame.height()};
    w.Minimized = !window_->isVisible() || window_->isMinimized();
    w.Destroying = destroying;
    try {
        logic_.SaveFormPlacement(CurrentScreen(), w);
    } catch (const std::exception& e) {
        if (OnError) OnError(e.what());
    }
}

bool TFormPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show) RestoreFormPlacement();
    return false;
}

}  // namespace qm
