#pragma once
// The one masked-entry prompt of the program (passphrases and the master
// password). Every prompt starts empty and takes no empty entry.

#include <optional>
#include <string>

#include "shell/prompts.h"

namespace qm {

class PasswordPrompt {
public:
    explicit PasswordPrompt(Prompts& prompts) : prompts_(prompts) {}

    // The entry (bytes, Windows-1252) under the window title `caption`;
    // nullopt when the person cancelled.
    std::optional<std::string> ask(const std::string& caption);

    // A passphrase or master password being set. One longer than the
    // settings file keeps (kMaxPassphraseLength) is refused with a message
    // and asked for again, so it never works only until the next start.
    std::optional<std::string> askNew(const std::string& caption);

private:
    Prompts& prompts_;
};

}  // namespace qm
