#pragma once
// The keyboard goes back to the window a dialog was opened from once the
// dialog closes. Left to the desktop, it goes to the window the dialog is
// transient for, which is the drop target's square for most of them.

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace qm {

class FocusReturn {
public:
    // `opened`: the dialog about to open, never its own opener.
    explicit FocusReturn(const QWidget* opened = nullptr) {
        QWidget* active = QApplication::activeWindow();
        if (active != opened) opener_ = active;
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;
    ~FocusReturn() { giveBack(); }

    void giveBack() {
        if (opener_ && opener_->isVisible()) {
            opener_->raise();
            opener_->activateWindow();
        }
        opener_ = nullptr;
    }

private:
    QPointer<QWidget> opener_;
};

}  // namespace qm
