#pragma once
// "Program Settings": mirrors the main window's settings, writes them back
// only on "Update Settings". The association, the desktop shortcut, the
// master password entry and the two passphrase buttons act at once.

#include <string_view>

#include "settings/controls.h"
#include "settings/current_passphrases.h"
#include "settings/form.h"
#include "settings/main_controls.h"
#include "settings/passphrase_setup.h"
#include "settings/password_dialog.h"
#include "settings/settings_host.h"
#include "shell/autorun.h"
#include "shell/directories.h"
#include "shell/ext_association.h"
#include "shell/prompts.h"
#include "shell/shortcut.h"

namespace qm {

class TForm3 : public TForm {
public:
    // autoRun is the main window's AMAutoRun1, linked to its `autorun`.
    TForm3(MainWindowControls main, Prompts& prompts, SettingsHost& host, TForm4& form4,
           TForm5& form5, TAMAutoRun& autoRun);

    TCheckBox autostart{"autostart"};
    TCheckBox samelocation{"samelocation", true};
    TCheckBox newlocation{"newlocation"};
    TCheckBox delorig{"delorig"};
    TCheckBox secureit{"secureit"};
    TCheckBox pset{"pset"};  // shows state only; the window disables it
    TLabel mp{"mp"};         // working copy of the master password (hidden)
    TCheckBox securemode{"securemode", true};
    TCheckBox requestpass{"requestpass"};
    TCheckBox fileass{"fileass"};
    TCheckBox shortcut{"shortcut"};

    // The prompt of every master password entry, also at start and in the menu.
    TProPasswordDialog pas1;
    TacExtAssociation acExtAssociation1;
    TacShortcut acShortcut1;
    TJvDirectories JvDirectories1;

    // Brings the controls in line with the main window, in the order whose
    // click handling the rules rely on, then shows the dialog.
    void ShowSettings();
    void LoadFromMainWindow();

    void samelocationClick();
    void newlocationClick();
    void securemodeClick();
    void requestpassClick();
    void secureitClick();
    void fileassClick();
    void shortcutClick();
    void Button1Click();  // "Clear All Passphrases"
    void Button2Click();  // "Display Current Passphrases"
    void Button3Click();  // "Update Settings"
    void Button4Click();  // "Cancel"

    TComponent* FindComponent(std::string_view name) override;

private:
    MainWindowControls main_;
    Prompts& prompts_;
    SettingsHost& host_;
    TForm4& form4_;
    TForm5& form5_;
    TAMAutoRun& autoRun_;
};

}  // namespace qm
