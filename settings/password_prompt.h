#pragma once
// The one masked-entry prompt of the program (passphrases and the master
// password). Every prompt starts empty and refuses an empty entry; a cancel
// counts as an empty entry, since no caller tells the two apart.

#include <string>

#include "shell/prompts.h"

namespace qm {

class PasswordPrompt {
public:
    explicit PasswordPrompt(Prompts& prompts) : prompts_(prompts) {}

    // The entry (bytes, Windows-1252) under the window title `caption`.
    std::string ask(const std::string& caption) {
        return prompts_.enterPassword(caption, std::string(), false).value_or(std::string());
    }

private:
    Prompts& prompts_;
};

}  // namespace qm
