#include "settings/program_settings.h"

#include <initializer_list>
#include <string>

#include "settings/dialog_texts.h"
#include "settings/master_password.h"
#include "shell/desktop_entry.h"

namespace qm {

namespace {

// Exactly one box of a pair is checked after a click on either.
void PairRule(const TCheckBox& clicked, TCheckBox& other) {
    other.SetChecked(!clicked.Checked());
}

}  // namespace

TForm3::TForm3(MainWindowControls main, Prompts& prompts, SettingsHost& host, TForm4& form4,
               TForm5& form5, TAMAutoRun& autoRun)
    : pas1("pas1", prompts),
      main_(main),
      prompts_(prompts),
      host_(host),
      form4_(form4),
      form5_(form5),
      autoRun_(autoRun) {
    samelocation.OnClick = [this](TCheckBox&) { samelocationClick(); };
    newlocation.OnClick = [this](TCheckBox&) { newlocationClick(); };
    securemode.OnClick = [this](TCheckBox&) { securemodeClick(); };
    requestpass.OnClick = [this](TCheckBox&) { requestpassClick(); };
    secureit.OnClick = [this](TCheckBox&) { secureitClick(); };
    fileass.OnClick = [this](TCheckBox&) { fileassClick(); };
    shortcut.OnClick = [this](TCheckBox&) { shortcutClick(); };
}

void TForm3::ShowSettings() {
    LoadFromMainWindow();
    ShowModal();
}

void TForm3::LoadFromMainWindow() {
    autostart.SetChecked(main_.autorun.Checked());
    samelocation.SetChecked(main_.samelock.Checked());
    newlocation.SetChecked(main_.newlock.Checked());
    mp.Caption = main_.mp.Caption;
    secureit.SetChecked(main_.pstart.Checked());
    pset.SetChecked(main_.startpass.Checked());
    mp.Caption = main_.mp.Caption;
    securemode.SetChecked(main_.runsecure.Checked());
    requestpass.SetChecked(main_.reqpass.Checked());
    delorig.SetChecked(main_.delorig.Checked());
    fileass.SetChecked(main_.fileass.Checked());
    shortcut.SetChecked(main_.shortcut.Checked());
}

void TForm3::samelocationClick() { PairRule(samelocation, newlocation); }
void TForm3::newlocationClick() { PairRule(newlocation, samelocation); }
void TForm3::securemodeClick() { PairRule(securemode, requestpass); }
void TForm3::requestpassClick() { PairRule(requestpass, securemode); }

void TForm3::secureitClick() {
    if (!secureit.Checked()) {
        pset.SetChecked(false);
        mp.Caption.clear();
    }
    if (!mp.Caption.empty() || !secureit.Checked()) return;

    pas1.Password.clear();
    pas1.Caption = texts::kEnterMaster;
    pas1.Execute();
    std::string first = std::move(pas1.Password);
    pas1.Password.clear();
    pas1.Caption = texts::kConfirmMaster;
    pas1.Execute();
    const bool equal = first == pas1.Password;
    WipeSecret(pas1.Password);
    if (equal) {
        // Two cancelled prompts agree too: "Password Set" with no password.
        pset.SetChecked(true);
        mp.Caption = HashMasterPassword(first);
        WipeSecret(first);
        return;
    }
    WipeSecret(first);
    pset.SetChecked(false);
    mp.Caption.clear();
    secureit.SetChecked(false);
    prompts_.messageBox(texts::kMasterMismatch, texts::kError, MsgIcon::Error, MsgButtons::Ok);
}

void TForm3::fileassClick() {
    // Switching on while on rewrites the association from scratch.
    acExtAssociation1.Unassociate(kLokExtension);
    if (!fileass.Checked()) return;
    const std::string program = ProgramPath();
    acExtAssociation1.Associate(kLokExtension, program, 0, program, kLokFileType, kLokFileType,
                                kLokParam);
}

void TForm3::shortcutClick() {
    // Unchecking never removes a shortcut made earlier.
    if (!shortcut.Checked()) return;
    const std::string program = ProgramPath();
    acShortcut1.LinkTarget = program;
    acShortcut1.IconLocation = program;
    acShortcut1.IconIndex = 0;
    acShortcut1.RunAs = raMinimized;
    const std::string path = ShortcutPath(JvDirectories1.Desktop());
    if (!path.empty()) acShortcut1.SaveShortcut(path);
}

void TForm3::Button1Click() {
    if (prompts_.messageBox(texts::kClearAllQuestion, texts::kConfirm, MsgIcon::Question,
                            MsgButtons::YesNo) != MsgResult::Yes)
        return;
    main_.ENBLOWFISH.Caption.clear();
    main_.ENDES.Caption.clear();
    main_.EN3DES.Caption.clear();
    main_.ENDRDL.Caption.clear();
    host_.SealSettings();
    form5_.Reset();
    form5_.ShowModal();
    host_.SealSettings();
}

void TForm3::Button2Click() { form4_.ShowPassphrases(main_); }

void TForm3::Button3Click() {
    // A change of `autorun` already adds or removes the autostart entry.
    main_.autorun.SetChecked(autostart.Checked());
    main_.samelock.SetChecked(samelocation.Checked());
    main_.newlock.SetChecked(newlocation.Checked());
    main_.pstart.SetChecked(secureit.Checked());
    main_.startpass.SetChecked(pset.Checked());
    main_.mp.Caption = mp.Caption;
    main_.runsecure.SetChecked(securemode.Checked());
    main_.reqpass.SetChecked(requestpass.Checked());
    main_.fileass.SetChecked(fileass.Checked());
    main_.shortcut.SetChecked(shortcut.Checked());
    main_.delorig.SetChecked(delorig.Checked());
    // A failing save leaves the dialog open and the autostart step undone.
    host_.SealSettings();
    if (autostart.Checked())
        autoRun_.RegisterAutoRun();
    else
        autoRun_.UnregisterAutoRun();
    ModalResult = mrOk;
}

void TForm3::Button4Click() { ModalResult = mrCancel; }

TComponent* TForm3::FindComponent(std::string_view name) {
    for (TComponent* c : std::initializer_list<TComponent*>{
             &autostart, &samelocation, &newlocation, &delorig, &secureit, &pset, &mp,
             &securemode, &requestpass, &fileass, &shortcut, &pas1})
        if (c->Name() == name) return c;
    return nullptr;
}

}  // namespace qm
