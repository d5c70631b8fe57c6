#pragma once
// The program's icon in the desktop's notification area. Both a left and a
// right click open the tray menu; the tip is the application's title. The
// program starts hidden in the tray; a desktop without a tray gets the drop
// window instead (the caller asks isAvailable()).
//
// Notices go to the desktop's notification server (the freedesktop.org
// notification protocol on the session bus) when there is one, else to the
// tray's own message balloon.

#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace qm {

class TrayIcon : public QObject {
    Q_OBJECT
  public:
    explicit TrayIcon(QObject* parent = nullptr);

    void setPopupMenu(QMenu* menu);
    // Adds the icon to the notification area; the application's title is its
    // tip and the sender of its notices.
    void show(const QString& title);
    static bool isAvailable();
    QSystemTrayIcon* systemTrayIcon() const { return icon_; }

    // Opens the menu at the pointer, as a click on the icon does.
    void popupAtCursor();

    // A notice the person sees without having to answer it. False when
    // neither a notification server nor a tray can show it.
    // A problem shows with a warning; only an urgent notice (critical) stays
    // until dismissed, the others time out.
    // `details`, when not empty, is the caption of an action on the notice
    // (or a click on the tray's balloon) that emits detailsRequested.
    bool notify(const QString& summary, const QString& body, bool problem, bool urgent = false,
                const QString& details = {});
    // Whether a notification server runs on the session bus.
    static bool notificationServerRuns();

  signals:
    void detailsRequested();

  private slots:
    void actionInvoked(uint id, const QString& action);

  private:
    QSystemTrayIcon* icon_;
    uint detailsNotice_ = 0;  // the notice whose action opens the details
    bool balloonDetails_ = false;
    QPointer<QMenu> menu_;
    QString title_;
};

}  // namespace qm
