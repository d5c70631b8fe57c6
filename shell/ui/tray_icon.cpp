#include "shell/ui/tray_icon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "shell/ui/desktop_resources.h"

namespace qm {

TacTrayIcon::TacTrayIcon(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
    setObjectName(QStringLiteral("acTrayIcon1"));
    icon_->setIcon(applicationIcon());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // The context menu answers the right button by itself.
        if (r == QSystemTrayIcon::Trigger) PopupAtCursor();
    });
}

void TacTrayIcon::SetPopupMenu(QMenu* menu) {
    menu_ = menu;
    icon_->setContextMenu(menu);
}

void TacTrayIcon::Show() {
    icon_->setToolTip(Hint.isEmpty() ? QGuiApplication::applicationDisplayName() : Hint);
    icon_->show();
}

bool TacTrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TacTrayIcon::PopupAtCursor() {
    if (!menu_) return;
    menu_->popup(QCursor::pos());
    menu_->activateWindow();
}

}  // namespace qm
