#pragma once
// The "Current Passphrase Settings" window over TForm4.

#include <array>

#include "settings/current_passphrases.h"
#include "settings/ui/core_dialog.h"

class QLabel;
class QPushButton;

namespace qm {

class CurrentPassphrasesWindow : public CoreDialog {
public:
    CurrentPassphrasesWindow(TForm4& form, QWidget* parent = nullptr);

    std::array<QLabel*, 4> Labels;
    QPushButton* OK;

protected:
    void Sync() override;
    void CancelRequested() override;

private:
    TForm4& form_;
};

}  // namespace qm
