#include "settings/password_prompt.h"

#include "settings/dialog_texts.h"
#include "settings/master_password.h"
#include "settings/settings.h"

namespace qm {

static_assert(kMaxPassphraseLength == 2047, "the message below names the limit");

std::optional<std::string> PasswordPrompt::ask(const std::string& caption) {
    std::optional<std::string> entry = prompts_.enterPassword(caption, std::string(), false);
    // The prompt's OK needs text; an empty answer can only mean it was left.
    if (entry && entry->empty()) entry.reset();
    return entry;
}

std::optional<std::string> PasswordPrompt::askNew(const std::string& caption) {
    for (;;) {
        std::optional<std::string> entry = ask(caption);
        if (!entry || entry->size() <= kMaxPassphraseLength) return entry;
        wipeSecret(*entry);
        prompts_.messageBox(translated(texts::kPasswordTooLong), translated(texts::kError),
                            MsgIcon::Error, MsgButtons::Ok);
    }
}

}  // namespace qm
