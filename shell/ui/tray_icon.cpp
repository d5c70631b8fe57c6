#include "shell/ui/tray_icon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "shell/ui/desktop_resources.h"

namespace qm {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
    icon_->setIcon(applicationIcon());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // The context menu answers the right button by itself.
        if (r == QSystemTrayIcon::Trigger) popupAtCursor();
    });
}

void TrayIcon::setPopupMenu(QMenu* menu) {
    menu_ = menu;
    icon_->setContextMenu(menu);
}

void TrayIcon::show() {
    icon_->setToolTip(QGuiApplication::applicationDisplayName());
    icon_->show();
}

bool TrayIcon::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::popupAtCursor() {
    if (!menu_) return;
    menu_->popup(QCursor::pos());
    menu_->activateWindow();
}

}  // namespace qm
