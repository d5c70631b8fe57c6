#pragma once
// The drop target's parts as a user meets them: the square and its picture
// by what a screen reader calls them, the menu as the tray icon holds it and
// its items by their captions.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/ui/drop_target_window.h"
#include "find_widget.h"
#include "shell/ui/tray_icon.h"

namespace qm {

inline QWidget* squarePanel(DropTargetWindow& square) {
    return findByName(&square, "Drop target", QAccessible::Grouping);
}

inline QLabel* squarePicture(DropTargetWindow& square) {
    return findByName<QLabel>(&square, "Drop files here", QAccessible::Button);
}

inline QMenu* trayMenu(DropTargetWindow& square) {
    auto* tray = square.findChild<TrayIcon*>();
    return tray ? tray->systemTrayIcon()->contextMenu() : nullptr;
}

// The menu item that shows `caption`; nullptr, and a failure, when none does.
inline QAction* menuItem(DropTargetWindow& square, const QString& caption) {
    if (QMenu* menu = trayMenu(square))
        for (QAction* item : menu->actions())
            if (item->text() == caption) return item;
    ADD_FAILURE() << "no menu item \"" << caption.toStdString() << "\"";
    return nullptr;
}

}  // namespace qm
