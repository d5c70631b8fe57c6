#pragma once
// The "Program Settings" window over ProgramSettings.

#include "settings/program_settings.h"
#include "settings/ui/dialog_window.h"

class QBoxLayout;
class QCheckBox;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QPushButton;

namespace qm {

class ProgramSettingsWindow : public DialogWindow {
public:
    explicit ProgramSettingsWindow(ProgramSettings& dialog, QWidget* parent = nullptr);

protected:
    void sync() override;
    void cancelRequested() override;
    void narrow(int room) override;

private:
    // A box, or a choice of an either/or pair, that shows `row`'s switch.
    QCheckBox* addBox(const SettingEntry& row, const char* caption, const char* objectName);
    QRadioButton* addChoice(QButtonGroup* group, const SettingEntry& row, const char* caption,
                            const char* objectName);

    ProgramSettings& dialog_;
    // Whether a master password is set, as a line of text.
    QLabel* passwordStatus_;
    QBoxLayout* columns_ = nullptr;
};

}  // namespace qm
