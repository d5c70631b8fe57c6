#pragma once
// The one masked-entry prompt of the program. Callers read Password after
// Execute; a cancelled prompt leaves it empty, so it counts as an empty entry.

#include <string>
#include <utility>

#include "settings/controls.h"
#include "shell/prompts.h"

namespace qm {

class TProPasswordDialog : public TComponent {
public:
    TProPasswordDialog(std::string name, Prompts& prompts)
        : TComponent(std::move(name)), prompts_(prompts) {}

    std::string Caption;   // window title; empty gives "Password"
    std::string Password;  // bytes (Windows-1252); also the edit's initial text
    bool AllowEmptyPassword = false;

    bool Execute() {
        auto entry = prompts_.enterPassword(Caption.empty() ? "Password" : Caption, Password,
                                       AllowEmptyPassword);
        Password = entry ? std::move(*entry) : std::string();
        return entry.has_value();
    }

private:
    Prompts& prompts_;
};

}  // namespace qm
