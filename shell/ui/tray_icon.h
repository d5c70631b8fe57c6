#pragma once
// The program's icon in the desktop's notification area. Both a left and a
// right click open the tray menu; the tip is the application's title. The
// program starts hidden in the tray; a desktop without a tray gets the drop
// window instead (the caller asks isAvailable()).

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;

namespace qm {

class TrayIcon : public QObject {
    Q_OBJECT
  public:
    explicit TrayIcon(QObject* parent = nullptr);

    void setPopupMenu(QMenu* menu);
    // Adds the icon to the notification area.
    void show();
    static bool isAvailable();
    QSystemTrayIcon* systemTrayIcon() const { return icon_; }

    // Opens the menu at the pointer, as a click on the icon does.
    void popupAtCursor();

  private:
    QSystemTrayIcon* icon_;
    QPointer<QMenu> menu_;
};

}  // namespace qm
