#include "app/end_procedure.h"

#include <exception>

#include "app/program_state.h"
#include "settings/dialog_texts.h"
#include "shell/prompts.h"
#include "shell/translation.h"

namespace qm {

void EndProcedure::sealSettings() {
    state_.sealSettings();
}

void EndProcedure::terminate() {
    actions_.terminate();
}

void EndProcedure::endProgram() {
    if (state_.settingsFile.keyed()) sealSettings();
    actions_.terminate();
}

void EndProcedure::setSecureMode(bool on) {
    actions_.setSecureMode(on);
}

void EndProcedure::mainWindowCloseQuery(bool canClose) {
    if (canClose) sealOnWindowEvent();
}

void EndProcedure::mainWindowDestroying() {
    if (!state_.settingsFile.saved()) sealOnWindowEvent();
}

void EndProcedure::sealOnWindowEvent() {
    if (!state_.settingsFile.keyed()) return;
    try {
        sealSettings();
    } catch (const std::exception& e) {
        prompts_.messageBox(e.what(), translated(texts::kError), MsgIcon::Error, MsgButtons::Ok);
    }
}

}  // namespace qm
