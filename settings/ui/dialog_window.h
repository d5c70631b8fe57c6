#pragma once
// What the settings windows share: a fixed-size dialog centred on the desktop
// and no larger than it (what does not fit scrolls)
// without title-bar buttons, whose buttons, check boxes and radio buttons run the dialog
// logic's steps and then show the logic's state again. Esc and a close
// request run the window's Cancel. Captions come in the reader's language;
// the title is a marked text, looked up here.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QScrollArea;
class QPushButton;

namespace qm {

class DialogWindow : public QDialog {
public:
    DialogWindow(const char* caption, QWidget* parent);

    // Runs a step; an error it raises is shown and the window stays.
    void run(const std::function<void()>& step);
    // The title of that error's box (the program's title; "Error" unset).
    void setErrorTitle(const QString& title) { errorTitle_ = title; }

protected:
    // A check box that shows `checked` and hands each change of its state
    // (click, key, accessibility action) to `click`.
    QCheckBox* addCheckBox(const QString& caption, const char* objectName,
                           std::function<bool()> checked, std::function<void(bool)> click);
    // One choice of an either/or group: shows `checked` and hands a click to
    // `click`, as a box does.
    QRadioButton* addRadioButton(QButtonGroup* group, const QString& caption,
                                 const char* objectName, std::function<bool()> checked,
                                 std::function<void(bool)> click);
    QPushButton* addButton(const QString& caption, const char* objectName,
                           std::function<void()> step);
    // Closes the window with QDialog::Accepted or QDialog::Rejected.
    void finish(int result);
    // Shows the logic's state; runs after every step.
    virtual void sync();
    // Esc and a close request.
    virtual void cancelRequested() = 0;
    // Too wide for the screen's `room`: a window may lay itself out narrower.
    virtual void narrow(int room) { (void)room; }

    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window no larger than its screen: narrower if it can be, then what
    // is left over scrolls, the row of buttons staying in view.
    void fitScreen();

    std::vector<std::pair<QCheckBox*, std::function<bool()>>> boxes_;
    std::vector<std::pair<QRadioButton*, std::function<bool()>>> radios_;
    bool finished_ = false;
    bool syncing_ = false;
    QScrollArea* scroll_ = nullptr;
    QString errorTitle_;
};

// Shows an error the way the program shows every error a command raises.
void showError(QWidget* parent, const QString& title, const char* what);

}  // namespace qm
