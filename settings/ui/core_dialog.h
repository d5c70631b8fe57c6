#pragma once
// What the settings windows share: a fixed-size dialog centred on the desktop
// without title-bar buttons, whose buttons and check boxes run the handlers of
// the window's logic and then show the logic's state again. A handler that
// sets ModalResult closes the window; Esc and a close request run the
// window's Cancel.

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

#include "settings/controls.h"
#include "settings/form.h"

class QCheckBox;
class QPushButton;

namespace qm {

class CoreDialog : public QDialog {
public:
    CoreDialog(TForm& form, const char* caption, QWidget* parent);

    // Runs a handler; an error it raises is shown and the window stays.
    void Run(const std::function<void()>& handler);

protected:
    // A check box mirroring one of the logic's; a click sets the logic's box,
    // which runs its click handling.
    QCheckBox* Bind(TCheckBox& box, const char* caption);
    QPushButton* Button(const char* caption, std::function<void()> handler);
    // Called after every handler to show the logic's state.
    virtual void Sync();
    // Esc and a close request.
    virtual void CancelRequested() = 0;

    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TForm& form_;
    std::vector<std::pair<QCheckBox*, TCheckBox*>> boxes_;
};

// Shows an error the way the program shows every error a command raises.
void ShowError(QWidget* parent, const char* what);

}  // namespace qm
