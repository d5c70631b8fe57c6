#pragma once
// Keeps a window's position across runs through a WindowPlacement: restores
// on every showing of the window; saves when asked (when a move ends, before
// hiding) and at the program's end, however it ends.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "shell/window_placement.h"

class QScreen;

namespace qm {

class WindowPlacementTracker : public QObject {
    Q_OBJECT
  public:
    WindowPlacementTracker(QWidget* window, PlacementStore& store, const std::string& key);

    // Also brings a window that is not mostly on a screen onto the nearest
    // one, as every change of the screens does while it shows.
    void restore();
    // True when the window had to move.
    bool keepOnScreen();
    void save();
    // The program's end: saves where the window stands, in any run that
    // showed it (a move the platform carried out may have ended unseen).
    void saveAtEnd();

    // An error while saving or restoring; the work around it goes on.
    std::function<void(const std::string& message)> onError;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void saveNow(bool destroying);
    void watchScreen(QScreen* screen);
    void screensChanged();

    QPointer<QWidget> window_;
    WindowPlacement placement_;
};

}  // namespace qm
