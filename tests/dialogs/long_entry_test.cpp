// Passphrases and master passwords longer than the settings file keeps are
// refused where they are set, so none works only until the next start.

#include <optional>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "settings/master_password.h"
#include "settings/secure_mode.h"

using namespace qm;

namespace {

using LongEntryTest = DialogsTest;

const PromptCall kTooLong{PromptCall::Message,
                          "Sorry the password you entered is too long.\n\rAt most 2047 "
                          "characters can be kept.",
                          "Error", MsgIcon::Error, MsgButtons::Ok};

TEST_F(LongEntryTest, AnEntryLongerThanTheFileKeepsIsRefusedAndAskedAgain) {
    const std::string longest(kMaxPassphraseLength, '\xE9');
    const std::string tooLong = longest + "x";
    struct Case {
        const char* name;
        bool master;  // the master password, else system 2's passphrase
        std::vector<std::string> entries;
        std::vector<std::size_t> refusedAt;  // the entries answered with the message
    };
    const Case cases[] = {
        {"passphrase", false, {tooLong, longest, longest}, {0}},
        {"passphrase confirmed too long", false, {longest, tooLong, longest}, {1}},
        {"master password", true, {tooLong, tooLong, longest, longest}, {0, 1}},
        {"master password confirmed too long", true, {longest, tooLong, longest}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.calls.clear();
        setup.reset();
        dialog.setChecked(&Settings::protectWithPassword, false);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            prompts.enter(c.entries[i]);
            for (std::size_t at : c.refusedAt)
                if (at == i) prompts.answer(MsgResult::Ok);
        }

        if (c.master)
            dialog.setChecked(&Settings::protectWithPassword, true);
        else
            setup.setSystemActive(1, true);

        prompts.expectAllUsed();
        const auto messages = prompts.callsOf(PromptCall::Message);
        ASSERT_EQ(messages.size(), c.refusedAt.size());
        for (const auto& m : messages) EXPECT_EQ(m, kTooLong);
        if (c.master) {
            EXPECT_TRUE(dialog.checked(&Settings::passwordSet));
            EXPECT_TRUE(masterPasswordMatches(longest, dialog.masterPasswordHash()));
        } else {
            EXPECT_TRUE(setup.systemActive(1));
            EXPECT_EQ(setup.heldPassphrase(1), longest);
        }
    }
}

TEST_F(LongEntryTest, ALongerMasterPasswordSetEarlierStillOpens) {
    // Only its hash is stored, so one set before the rule keeps working.
    const std::string earlier(3000, 'p');
    settings.passwordSet = true;
    settings.masterPasswordHash = hashMasterPassword(earlier);
    prompts.enter(earlier);
    EXPECT_TRUE(askMasterPassword(settings, prompts));
    EXPECT_TRUE(prompts.callsOf(PromptCall::Message).empty());
    prompts.expectAllUsed();
}

}  // namespace
