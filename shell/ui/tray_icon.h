#pragma once
// acTrayIcon1: the program's icon in the desktop's notification area. Both a
// left and a right click open the tray menu; the tip is the application's
// title. The program starts hidden in the tray; a desktop without a tray gets
// the drop window instead (the caller asks Available()).

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;

namespace qm {

class TacTrayIcon : public QObject {
    Q_OBJECT
  public:
    explicit TacTrayIcon(QObject* parent = nullptr);

    // Empty: the tip is the application's title.
    QString Hint;
    // Always on for this program, so "/minimized" on the command line, which
    // asks for it, changes nothing.
    bool StartMinimized = true;

    void SetPopupMenu(QMenu* menu);
    // Adds the icon to the notification area.
    void Show();
    static bool Available();
    QSystemTrayIcon* Icon() const { return icon_; }

    // Opens the menu at the pointer, as a click on the icon does.
    void PopupAtCursor();

  private:
    QSystemTrayIcon* icon_;
    QPointer<QMenu> menu_;
};

}  // namespace qm
