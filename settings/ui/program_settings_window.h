#pragma once
// The "Program Settings" window over TForm3.

#include "settings/program_settings.h"
#include "settings/ui/core_dialog.h"

class QCheckBox;
class QPushButton;

namespace qm {

class ProgramSettingsWindow : public CoreDialog {
public:
    ProgramSettingsWindow(TForm3& form, QWidget* parent = nullptr);

    QCheckBox* pset;
    QPushButton* Button1;  // "Clear All Passphrases"
    QPushButton* Button2;  // "Display Current Passphrases"
    QPushButton* Button3;  // "Update Settings"
    QPushButton* Button4;  // "Cancel"

protected:
    void CancelRequested() override;

private:
    TForm3& form_;
};

}  // namespace qm
