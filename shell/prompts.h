#pragma once
// Everything that needs a person goes through this one seam. The desktop
// program answers with real dialogs; tests answer with a script.

#include <optional>
#include <string>

namespace qm {

enum class MsgIcon { Error, Information, Question, Warning };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;

    // A modal message box with the program's exact title and text.
    virtual MsgResult messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                 MsgButtons buttons) = 0;

    // A question whose Yes cannot be undone or ends the program: its buttons
    // say what each answer does, `act` and `keep` ("Clear Passphrases",
    // "Keep Them"), and `keep`, the safe one, is the default and Esc's
    // answer. Yes when the person chose `act`. By default the plain question.
    virtual MsgResult confirmAction(const std::string& text, const std::string& title,
                                    MsgIcon icon, const std::string& act, const std::string& keep) {
        (void)act;
        (void)keep;
        return messageBox(text, title, icon, MsgButtons::YesNo);
    }

    // The masked password prompt. Returns the entry as bytes (Windows-1252),
    // or nullopt when the person cancelled.
    virtual std::optional<std::string> enterPassword(const std::string& caption,
                                                     const std::string& initial,
                                                     bool allowEmpty) = 0;

    // The folder prompt. Returns the chosen folder, or nullopt on cancel.
    virtual std::optional<std::string> selectFolder(const std::string& title,
                                                    const std::string& preselect) = 0;
};

}  // namespace qm
