#include "settings/passphrase_setup.h"

#include <stdexcept>

#include "settings/dialog_texts.h"

namespace qm {

TForm2::TForm2(MainWindowControls main, Prompts& prompts, SettingsHost& host)
    : passdial("passdial", prompts), main_(main), prompts_(prompts), host_(host) {
    for (int n = 1; n <= 4; ++n) CheckBox(n).OnClick = [this, n](TCheckBox&) { CheckBoxClick(n); };
}

TCheckBox& TForm2::CheckBox(int n) {
    switch (n) {
        case 1: return CheckBox1;
        case 2: return CheckBox2;
        case 3: return CheckBox3;
        case 4: return CheckBox4;
    }
    throw std::out_of_range("no encryption system " + std::to_string(n));
}

TLabel& TForm2::Holder(int n) {
    switch (n) {
        case 1: return Label2;
        case 2: return Label3;
        case 3: return Label4;
        case 4: return Label5;
    }
    throw std::out_of_range("no encryption system " + std::to_string(n));
}

void TForm2::CheckBoxClick(int n) {
    TCheckBox& box = CheckBox(n);
    if (box.Checked()) {
        passdial.Caption = texts::kEnterPassphrase[n - 1];
        passdial.Password.clear();
        passdial.Execute();
        const std::string first = passdial.Password;
        passdial.Caption = texts::kConfirmPassphrase[n - 1];
        passdial.Password.clear();
        passdial.Execute();
        // Disagreeing entries store nothing and say nothing; the box stays checked.
        if (first == passdial.Password) Holder(n).Caption = first;
        passdial.Password.clear();
    }
    if (!box.Checked()) Holder(n).Caption.clear();
}

void TForm2::FinishedClick() {
    // All four go over, empty ones too, so a system not set here is switched off.
    main_.ENBLOWFISH.Caption = Label2.Caption;
    main_.ENDES.Caption = Label3.Caption;
    main_.EN3DES.Caption = Label4.Caption;
    main_.ENDRDL.Caption = Label5.Caption;
    if (Label2.Caption.empty() && Label3.Caption.empty() && Label4.Caption.empty() &&
        Label5.Caption.empty()) {
        prompts_.messageBox(texts::kNeedOnePassphrase, texts::kError, MsgIcon::Error,
                            MsgButtons::Ok);
        return;
    }
    main_.firstrun.SetChecked(false);
    ModalResult = mrOk;
}

void TForm2::CancelClick() {
    if (prompts_.messageBox(texts::kCancelSetupQuestion, texts::kInformation,
                            MsgIcon::Information, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // The caller still finishes (and seals) before the program ends.
    host_.Terminate();
    ModalResult = mrCancel;
}

void TForm2::Reset() {
    for (int n = 1; n <= 4; ++n) CheckBox(n).SetChecked(false);
    for (int n = 1; n <= 4; ++n) Holder(n).Caption.clear();
}

TComponent* TForm2::FindComponent(std::string_view name) {
    for (TComponent* c : std::initializer_list<TComponent*>{
             &CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &Label2, &Label3, &Label4, &Label5,
             &passdial})
        if (c->Name() == name) return c;
    return nullptr;
}

}  // namespace qm
