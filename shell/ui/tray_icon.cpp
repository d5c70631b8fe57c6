#include "shell/ui/tray_icon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QVariantMap>

#include "shell/ui/desktop_resources.h"

namespace qm {

namespace {

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// The icon's name in the icon theme, as the package installs it.
const QString kIconName = QStringLiteral("quillmark");
// Urgency hint values of the notification protocol.
constexpr unsigned char kNormal = 1;
constexpr unsigned char kCritical = 2;

}  // namespace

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

void TrayIcon::show(const QString& title) {
    title_ = title;
    icon_->setToolTip(title);
    icon_->show();
}

bool TrayIcon::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::popupAtCursor() {
    if (!menu_) return;
    menu_->popup(QCursor::pos());
    menu_->activateWindow();
}

bool TrayIcon::notificationServerRuns() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    return bus.interface()->isServiceRegistered(kNotifications).value();
}

bool TrayIcon::notify(const QString& summary, const QString& body, bool problem, bool urgent) {
    // Qt's tray on an XEmbed tray shows only its own balloon; the desktop's
    // notifications are asked for directly.
    if (notificationServerRuns()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kNotifications, kNotificationsPath,
                                                           kNotifications, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(urgent ? kCritical : kNormal));
        hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
        call << title_ << 0u << kIconName << summary << body << QStringList() << hints << -1;
        if (QDBusConnection::sessionBus().send(call)) return true;
    }
    if (!isAvailable() || !icon_->isVisible() || !QSystemTrayIcon::supportsMessages()) return false;
    icon_->showMessage(summary, body,
                       problem ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
    return true;
}

}  // namespace qm
