#pragma once
// The "Encryption Phrases" window over TForm2 / TForm5.

#include "settings/passphrase_setup.h"
#include "settings/ui/core_dialog.h"

class QLabel;
class QPushButton;

namespace qm {

class PassphraseSetupWindow : public CoreDialog {
public:
    PassphraseSetupWindow(TForm2& form, QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* Finished;
    QPushButton* Cancel;

protected:
    void CancelRequested() override;

private:
    TForm2& form_;
};

}  // namespace qm
