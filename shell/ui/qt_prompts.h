#pragma once
// The desktop program's answer to Prompts: real, modal Qt dialogs.

#include <QDialog>
#include <QPointer>
#include <string>

#include "shell/prompts.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qm {

// The masked password prompt, built anew for every entry: a framed key
// picture, "&Password:" (or "&Passphrase:" when the caption asks for one), an
// edit that shows "*" for every character (or, with "Show" pressed, the text),
// and OK (only with text, unless empty entries are allowed) and Cancel (Esc).
// OK refuses, with a message, text that Windows-1252 cannot hold.
class PasswordPromptWindow : public QDialog {
    Q_OBJECT
  public:
    PasswordPromptWindow(const QString& caption, bool allowEmpty, QWidget* parent = nullptr);

    QFrame* bevel;
    QLabel* keyImage;
    QLabel* passwordLabel;
    QLineEdit* passwordEdit;
    QToolButton* showButton;  // shows what was typed while pressed
    QPushButton* okButton;
    QPushButton* cancelButton;

    // After OK: the entry as Windows-1252 bytes, handed over once.
    std::string takeEntry();

  public slots:
    void accept() override;

  private:
    void updateOk();
    void placeControls(const QString& caption);
    bool allowEmpty_;
    std::string entry_;
};

class QtPrompts : public Prompts {
  public:
    // The window dialogs belong to when no other window is active.
    void setOwner(QWidget* owner) { owner_ = owner; }

    MsgResult messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override;
    MsgResult confirmAction(const std::string& text, const std::string& title, MsgIcon icon,
                            const std::string& act, const std::string& keep) override;
    std::optional<std::string> enterPassword(const std::string& caption,
                                             const std::string& initial,
                                             bool allowEmpty) override;
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& preselect) override;

  private:
    QWidget* owner() const;
    QPointer<QWidget> owner_;
};

// The message texts break lines with "\n\r"; a dialog shows one line break.
QString displayText(const std::string& text);

}  // namespace qm
