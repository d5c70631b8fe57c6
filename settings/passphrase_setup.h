#pragma once
// Passphrase setup, "Encryption Phrases": one check box per encryption
// system; checking it asks for the passphrase twice and keeps it in the
// system's holder label when both entries agree. "Finished" hands the holders
// to the main window. TForm2 is shown at the first start, TForm5 by "Clear
// All Passphrases"; both behave the same.

#include <array>
#include <string>
#include <string_view>

#include "settings/controls.h"
#include "settings/form.h"
#include "settings/main_controls.h"
#include "settings/password_dialog.h"
#include "settings/settings_host.h"
#include "shell/prompts.h"

namespace qm {

class TForm2 : public TForm {
public:
    TForm2(MainWindowControls main, Prompts& prompts, SettingsHost& host);

    TCheckBox CheckBox1{"CheckBox1"};
    TCheckBox CheckBox2{"CheckBox2"};
    TCheckBox CheckBox3{"CheckBox3"};
    TCheckBox CheckBox4{"CheckBox4"};
    // Holders of the confirmed passphrases of systems 1 to 4 (hidden).
    TLabel Label2{"Label2"};
    TLabel Label3{"Label3"};
    TLabel Label4{"Label4"};
    TLabel Label5{"Label5"};
    TProPasswordDialog passdial;

    // System n (1 to 4): its check box and holder label.
    TCheckBox& CheckBox(int n);
    TLabel& Holder(int n);

    // The check box handler of system n; runs on every change of the box.
    void CheckBoxClick(int n);
    void FinishedClick();
    void CancelClick();

    // Unchecks the four boxes (each empties its holder) and empties the holders.
    void Reset();

    TComponent* FindComponent(std::string_view name) override;

private:
    MainWindowControls main_;
    Prompts& prompts_;
    SettingsHost& host_;
};

class TForm5 : public TForm2 {
public:
    using TForm2::TForm2;
};

}  // namespace qm
