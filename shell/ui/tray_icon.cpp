#include "shell/ui/tray_icon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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
// The key of a notice's "Details" action.
const QString kDetailsAction = QStringLiteral("details");

}  // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
    icon_->setIcon(applicationIcon());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // The context menu answers the right button by itself.
        if (r == QSystemTrayIcon::Trigger) popupAtCursor();
    });
    connect(icon_, &QSystemTrayIcon::messageClicked, this, [this] {
        if (balloonDetails_) emit detailsRequested();
    });
    QDBusConnection::sessionBus().connect(kNotifications, kNotificationsPath, kNotifications,
                                          QStringLiteral("ActionInvoked"), this,
                                          SLOT(actionInvoked(uint, QString)));
}

void TrayIcon::actionInvoked(uint id, const QString& action) {
    if (id != 0 && id == detailsNotice_ && action == kDetailsAction) emit detailsRequested();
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

bool TrayIcon::notify(const QString& summary, const QString& body, bool problem, bool urgent,
                      const QString& details) {
    // Qt's tray on an XEmbed tray shows only its own balloon; the desktop's
    // notifications are asked for directly.
    if (notificationServerRuns()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kNotifications, kNotificationsPath,
                                                           kNotifications, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(urgent ? kCritical : kNormal));
        hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
        const QStringList actions =
            details.isEmpty() ? QStringList() : QStringList{kDetailsAction, details};
        call << title_ << 0u << kIconName << summary << body << actions << hints << -1;
        // The notice's number comes back in the reply: its action is told by it.
        auto* watcher =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
        const bool withDetails = !details.isEmpty();
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, withDetails](QDBusPendingCallWatcher* w) {
                    const QDBusPendingReply<uint> reply = *w;
                    if (reply.isValid()) detailsNotice_ = withDetails ? reply.value() : 0;
                    w->deleteLater();
                });
        return true;
    }
    if (!isAvailable() || !icon_->isVisible() || !QSystemTrayIcon::supportsMessages()) return false;
    balloonDetails_ = !details.isEmpty();
    icon_->showMessage(summary, body,
                       problem ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
    return true;
}

}  // namespace qm
