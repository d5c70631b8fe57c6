#include "app/main_window_state.h"

#include <initializer_list>

namespace qm {

MainWindowState::MainWindowState(Prompts& prompts) : JvBrowseFolder1(prompts) {
    JvBrowseFolder1.Title = "Please select the folder you wish to save your encrypted file in.";
    AMAutoRun1.AppItemName = kAutoRunItemName;
    AMAutoRun1.AutoRegister = false;
}

void MainWindowState::LinkAutoRun() {
    AMAutoRun1.SetCheckBox(&autorun);
    AMAutoRun1.Loaded();
}

TComponent* MainWindowState::FindComponent(std::string_view name) {
    for (TComponent* c : std::initializer_list<TComponent*>{
             &ENBLOWFISH, &ENDES, &EN3DES, &ENDRDL, &mp, &Label5, &Label6, &autorun, &samelock,
             &newlock, &delorig, &pstart, &startpass, &runsecure, &reqpass, &firstrun, &fileass,
             &shortcut}) {
        if (c->Name() == name) return c;
    }
    return nullptr;
}

}  // namespace qm
