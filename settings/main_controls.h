#pragma once
// The main window's settings controls as the dialogs reach them: references,
// found by name in the window that owns them, so this layer needs nothing of
// the application around it.

#include "settings/controls.h"

namespace qm {

struct MainWindowControls {
    TLabel& ENBLOWFISH;
    TLabel& ENDES;
    TLabel& EN3DES;
    TLabel& ENDRDL;
    TLabel& mp;
    TCheckBox& autorun;
    TCheckBox& samelock;
    TCheckBox& newlock;
    TCheckBox& delorig;
    TCheckBox& pstart;
    TCheckBox& startpass;
    TCheckBox& runsecure;
    TCheckBox& reqpass;
    TCheckBox& firstrun;
    TCheckBox& fileass;
    TCheckBox& shortcut;

    // Throws std::logic_error when the window lacks one of them.
    static MainWindowControls From(TComponentOwner& window);
};

}  // namespace qm
