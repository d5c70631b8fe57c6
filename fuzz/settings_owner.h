#pragma once
// The sixteen settings controls with their defaults, for the settings targets.

#include <array>
#include <string>
#include <string_view>

#include "cipher/file_cipher.h"
#include "settings/controls.h"
#include "shell/file_op.h"

namespace qm {

struct FuzzSettingsOwner : TComponentOwner {
    TLabel ENBLOWFISH{"ENBLOWFISH"}, ENDES{"ENDES"}, EN3DES{"EN3DES"}, ENDRDL{"ENDRDL"}, mp{"mp"};
    TCheckBox autorun{"autorun", false}, samelock{"samelock", true}, newlock{"newlock", false},
        delorig{"delorig", false}, pstart{"pstart", false}, startpass{"startpass", false},
        runsecure{"runsecure", false}, reqpass{"reqpass", false}, firstrun{"firstrun", true},
        fileass{"fileass", false}, shortcut{"shortcut", false};
    cipher::FileCipher rd2{cipher::Algorithm::Aes256};
    TAMHFileOp AMHFileOp1{foCopy};

    std::array<TLabel*, 5> Labels() { return {&ENBLOWFISH, &ENDES, &EN3DES, &ENDRDL, &mp}; }
    std::array<TCheckBox*, 11> Boxes() {
        return {&autorun, &samelock, &newlock, &delorig, &pstart, &startpass,
                &runsecure, &reqpass, &firstrun, &fileass, &shortcut};
    }

    TComponent* FindComponent(std::string_view name) override {
        for (TComponent* c : Labels())
            if (c->Name() == name) return c;
        for (TComponent* c : Boxes())
            if (c->Name() == name) return c;
        return nullptr;
    }

    // Every value as one text, to compare two owners.
    std::string Values() {
        std::string s;
        for (TLabel* l : Labels()) s += l->Caption + '\x01';
        for (TCheckBox* b : Boxes()) s += b->Checked() ? 'T' : 'F';
        return s;
    }
};

}  // namespace qm
