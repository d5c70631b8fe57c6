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

namespace qm {

class WindowPlacementTracker : public QObject {
    Q_OBJECT
  public:
    WindowPlacementTracker(QWidget* window, PlacementStore& store, const std::string& key);

    void restore();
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

    QPointer<QWidget> window_;
    WindowPlacement placement_;
};

}  // namespace qm
