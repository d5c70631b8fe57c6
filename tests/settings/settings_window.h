#pragma once
// The main window's sixteen settings controls with their defaults, and the two
// components the seal uses, without the rest of the program.

#include <initializer_list>
#include <string_view>

#include "cipher/file_cipher.h"
#include "settings/controls.h"
#include "shell/file_op.h"

namespace qm {

struct SettingsWindow : TComponentOwner {
    TLabel ENBLOWFISH{"ENBLOWFISH"}, ENDES{"ENDES"}, EN3DES{"EN3DES"}, ENDRDL{"ENDRDL"}, mp{"mp"};
    TCheckBox autorun{"autorun", false}, samelock{"samelock", true}, newlock{"newlock", false},
        delorig{"delorig", false}, pstart{"pstart", false}, startpass{"startpass", false},
        runsecure{"runsecure", false}, reqpass{"reqpass", false}, firstrun{"firstrun", true},
        fileass{"fileass", false}, shortcut{"shortcut", false};
    cipher::FileCipher rd2{cipher::Algorithm::Aes256};
    TAMHFileOp AMHFileOp1{foCopy};

    TComponent* FindComponent(std::string_view name) override {
        for (TComponent* c : std::initializer_list<TComponent*>{
                 &ENBLOWFISH, &ENDES, &EN3DES, &ENDRDL, &mp, &autorun, &samelock, &newlock,
                 &delorig, &pstart, &startpass, &runsecure, &reqpass, &firstrun, &fileass,
                 &shortcut})
            if (c->Name() == name) return c;
        return nullptr;
    }
};

}  // namespace qm
