#include <optional>
#include <string>

#include "dialogs_fixture.h"
#include "settings/dialog_texts.h"

using namespace qm;

namespace {

using PassphraseSetupTest = DialogsTest;

struct EntryCase {
    const char* name;
    std::optional<std::string> first, second;  // nullopt: the prompt was cancelled
    std::string held;
};

void Script(ScriptedPrompts& prompts, const std::optional<std::string>& entry) {
    if (entry)
        prompts.enter(*entry);
    else
        prompts.cancelPassword();
}

TEST_F(PassphraseSetupTest, CheckingABoxAsksTwiceAndKeepsOnlyAgreeingEntries) {
    const std::string longPhrase(80, 'x');
    const EntryCase cases[] = {
        {"equal", "Alpha beta", "Alpha beta", "Alpha beta"},
        {"case differs", "Secret", "secret", ""},
        {"different", "one", "two", ""},
        {"both cancelled", std::nullopt, std::nullopt, ""},
        {"second cancelled", "one", std::nullopt, ""},
        {"longer than 50 characters", longPhrase, longPhrase, longPhrase},
    };
    for (std::size_t n = 0; n < 4; ++n) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", system " + std::to_string(n + 1));
            setup.reset();
            prompts.calls.clear();
            Script(prompts, c.first);
            Script(prompts, c.second);

            setup.setSystemActive(n, true);

            EXPECT_TRUE(setup.systemActive(n));
            EXPECT_EQ(setup.heldPassphrase(n), c.held);
            ASSERT_EQ(prompts.calls.size(), 2u);  // no message, also on a mismatch
            EXPECT_EQ(prompts.calls[0].title, texts::kEnterPassphrase[n]);
            EXPECT_EQ(prompts.calls[1].title, texts::kConfirmPassphrase[n]);
            for (const auto& call : prompts.calls) {
                EXPECT_EQ(call.kind, PromptCall::Password);
                EXPECT_EQ(call.text, "");  // every prompt starts empty
                EXPECT_FALSE(call.allowEmpty);
            }
            for (std::size_t other = 0; other < 4; ++other) {
                if (other == n) continue;
                EXPECT_EQ(setup.heldPassphrase(other), "");
            }
        }
    }
    prompts.expectAllUsed();
}

TEST_F(PassphraseSetupTest, UncheckingEmptiesTheHolderWithoutAPrompt) {
    prompts.enter("phrase").enter("phrase");
    setup.setSystemActive(1, true);
    ASSERT_EQ(setup.heldPassphrase(1), "phrase");
    prompts.calls.clear();

    setup.setSystemActive(1, false);

    EXPECT_EQ(setup.heldPassphrase(1), "");
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(PassphraseSetupTest, FinishedWithoutAPassphraseComplainsAndStaysOpen) {
    settings.passphrases[1] = "old";
    // A mismatch leaves the box checked but the system without a passphrase.
    prompts.enter("one").enter("two").answer(MsgResult::Ok);
    setup.setSystemActive(0, true);

    EXPECT_FALSE(setup.finish());

    ASSERT_EQ(prompts.callsOf(PromptCall::Message).size(), 1u);
    const PromptCall msg = prompts.callsOf(PromptCall::Message)[0];
    EXPECT_EQ(msg.text, "You need to set at least one encryption passphrase \n\rto use Quillmar");
    EXPECT_EQ(msg.title, "Error");
    EXPECT_EQ(msg.icon, MsgIcon::Error);
    EXPECT_EQ(msg.buttons, MsgButtons::Ok);
    EXPECT_TRUE(settings.firstRun);
    EXPECT_EQ(settings.passphrases[1], "");  // copied over before the check
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PassphraseSetupTest, FinishedHandsAllFourHoldersOverAndEndsTheFirstRun) {
    settings.passphrases = {"was 1", "was 2", "was 3", "was 4"};
    prompts.enter("three").enter("three");
    setup.setSystemActive(2, true);

    EXPECT_TRUE(setup.finish());

    EXPECT_EQ(settings.passphrases, (std::array<std::string, 4>{"", "", "three", ""}));
    EXPECT_FALSE(settings.firstRun);
    EXPECT_TRUE(host.calls.empty());  // the caller seals
    prompts.expectAllUsed();
}

TEST_F(PassphraseSetupTest, CancelAsksBeforeEndingTheProgram) {
    const std::string question =
        "You need to set at least one passphrase to use \n\rQuillmark\n\rCancel will terminate "
        "the application.\n\rContinue ?";
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        prompts.calls.clear();
        host.calls.clear();
        prompts.answer(answer);

        const bool closes = setup.cancel();

        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, question);
        EXPECT_EQ(prompts.calls[0].title, "Information");
        EXPECT_EQ(prompts.calls[0].icon, MsgIcon::Information);
        EXPECT_EQ(prompts.calls[0].buttons, MsgButtons::YesNo);
        const bool yes = answer == MsgResult::Yes;
        EXPECT_EQ(closes, yes);
        EXPECT_EQ(host.calls,
                  yes ? std::vector<std::string>{"terminate"} : std::vector<std::string>{});
        EXPECT_TRUE(settings.firstRun);
    }
}

TEST_F(PassphraseSetupTest, CurrentPassphrasesShowsTheSettingsTexts) {
    settings.passphrases[0] = "first";
    settings.passphrases[2] = "third";
    bool shown = false;
    windows.onViewer = [&](PassphraseViewer& v) {
        shown = true;
        EXPECT_EQ(v.passphrases(), (std::array<std::string, 4>{"first", "", "third", ""}));
    };

    dialog.showCurrentPassphrases();

    EXPECT_TRUE(shown);
}

}  // namespace
