#pragma once
// Prompts answered from a script, for tests. Queue the answers per kind before
// the code under test runs; every prompt shown is recorded in order, so a test
// can assert exact texts, titles, icons and buttons. A prompt the script did not
// expect fails the test at once (and is answered with No / cancel, so the code
// under test goes on instead of hanging).
//
//   ScriptedPrompts prompts;
//   prompts.answer(MsgResult::Yes).enter("secret").chooseFolder("/tmp/out");
//   ... run the code ...
//   EXPECT_EQ(prompts.calls[0].text, "...");
//   prompts.expectAllUsed();

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell/prompts.h"

namespace qm {

struct PromptCall {
    enum class Kind { Message, Password, Folder };
    using enum Kind;
    Kind kind = Message;
    // Message: text and title. Password: caption in title, initial entry in
    // text. Folder: title, and the preselected folder in text.
    std::string text;
    std::string title;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    bool allowEmpty = false;

    bool operator==(const PromptCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PromptCall& c) {
    static const char* const kinds[] = {"Message", "Password", "Folder"};
    return os << kinds[static_cast<int>(c.kind)] << "{text=\"" << c.text << "\", title=\"" << c.title
              << "\", icon=" << static_cast<int>(c.icon)
              << ", buttons=" << static_cast<int>(c.buttons) << ", allowEmpty=" << c.allowEmpty
              << "}";
}

class ScriptedPrompts : public Prompts {
public:
    // Next message box answer (Ok for an OK box, Yes or No for a question).
    ScriptedPrompts& answer(MsgResult result) {
        messages_.push_back(result);
        return *this;
    }
    // Next password prompt: the entry typed, or a cancel.
    ScriptedPrompts& enter(std::string entry) {
        passwords_.push_back(std::move(entry));
        return *this;
    }
    ScriptedPrompts& cancelPassword() {
        passwords_.push_back(std::nullopt);
        return *this;
    }
    // Next folder prompt: the folder chosen, or a cancel.
    ScriptedPrompts& chooseFolder(std::string folder) {
        folders_.push_back(std::move(folder));
        return *this;
    }
    ScriptedPrompts& cancelFolder() {
        folders_.push_back(std::nullopt);
        return *this;
    }

    std::vector<PromptCall> calls;
    // The two buttons of each question asked through confirmAction, which
    // is also recorded in `calls` as a Yes/No message box.
    std::vector<std::pair<std::string, std::string>> confirmButtons;

    MsgResult confirmAction(const std::string& text, const std::string& title, MsgIcon icon,
                            const std::string& act, const std::string& keep) override {
        confirmButtons.emplace_back(act, keep);
        return messageBox(text, title, icon, MsgButtons::YesNo);
    }

    // Every call of one kind, in order.
    std::vector<PromptCall> callsOf(PromptCall::Kind kind) const {
        std::vector<PromptCall> out;
        for (const auto& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    std::size_t unused() const { return messages_.size() + passwords_.size() + folders_.size(); }
    void expectAllUsed() const {
        EXPECT_EQ(messages_.size(), 0u) << "message box answers left unused";
        EXPECT_EQ(passwords_.size(), 0u) << "password answers left unused";
        EXPECT_EQ(folders_.size(), 0u) << "folder answers left unused";
    }

    MsgResult messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override {
        calls.push_back({PromptCall::Message, text, title, icon, buttons, false});
        if (messages_.empty()) {
            ADD_FAILURE() << "unexpected message box: " << calls.back();
            return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
        }
        MsgResult r = messages_.front();
        messages_.pop_front();
        return r;
    }

    std::optional<std::string> enterPassword(const std::string& caption,
                                             const std::string& initial,
                                             bool allowEmpty) override {
        calls.push_back({PromptCall::Password, initial, caption, MsgIcon::Question,
                         MsgButtons::Ok, allowEmpty});
        if (passwords_.empty()) {
            ADD_FAILURE() << "unexpected password prompt: " << calls.back();
            return std::nullopt;
        }
        auto r = std::move(passwords_.front());
        passwords_.pop_front();
        return r;
    }

    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& preselect) override {
        calls.push_back({PromptCall::Folder, preselect, title, MsgIcon::Question, MsgButtons::Ok,
                         false});
        if (folders_.empty()) {
            ADD_FAILURE() << "unexpected folder prompt: " << calls.back();
            return std::nullopt;
        }
        auto r = std::move(folders_.front());
        folders_.pop_front();
        return r;
    }

private:
    std::deque<MsgResult> messages_;
    std::deque<std::optional<std::string>> passwords_;
    std::deque<std::optional<std::string>> folders_;
};

}  // namespace qm
