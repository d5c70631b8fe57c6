#pragma once
// The "Encryption Phrases" window over PassphraseSetup.

#include "settings/passphrase_setup.h"
#include "settings/ui/dialog_window.h"

class QLabel;
class QPushButton;

namespace qm {

class PassphraseSetupWindow : public DialogWindow {
public:
    explicit PassphraseSetupWindow(PassphraseSetup& setup, QWidget* parent = nullptr);

protected:
    void cancelRequested() override;

private:
    void cancel();

    PassphraseSetup& setup_;
};

}  // namespace qm
