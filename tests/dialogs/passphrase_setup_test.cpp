#include <optional>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "settings/dialog_texts.h"

using namespace qm;

namespace {

using PassphraseSetupTest = DialogsTest;

struct EntryCase {
    const char* name;
    // nullopt: the prompt was cancelled, and then nothing more is asked.
    std::vector<std::optional<std::string>> entries;
    std::string held;  // empty: the box goes off again
    bool mismatchMessage;
};

TEST_F(PassphraseSetupTest, ABoxStaysTickedOnlyWithAConfirmedPassphrase) {
    const std::string longPhrase(80, 'x');
    const EntryCase cases[] = {
        {"equal", {"Alpha beta", "Alpha beta"}, "Alpha beta", false},
        {"case differs", {"Secret", "secret"}, "", true},
        {"one character short", {"alpha phrase one", "alpha phrase on"}, "", true},
        {"first cancelled", {std::nullopt}, "", false},
        {"second cancelled", {"one", std::nullopt}, "", false},
        {"longer than 50 characters", {longPhrase, longPhrase}, longPhrase, false},
    };
    // Each prompt names its system as the setup window does.
    const char* const systems[] = {"1 (Blowfish)", "2 (DES)", "3 (Triple-DES)", "4 (AES-256)"};
    for (std::size_t n = 0; n < 4; ++n) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", system " + std::to_string(n + 1));
            setup.reset();
            prompts.calls.clear();
            for (const auto& entry : c.entries)
                entry ? prompts.enter(*entry) : prompts.cancelPassword();
            if (c.mismatchMessage) prompts.answer(MsgResult::Ok);

            setup.setSystemActive(n, true);

            EXPECT_EQ(setup.systemActive(n), !c.held.empty());
            EXPECT_EQ(setup.heldPassphrase(n), c.held);
            const std::size_t asked = c.entries.size();
            ASSERT_EQ(prompts.calls.size(), asked + (c.mismatchMessage ? 1 : 0));
            for (std::size_t i = 0; i < asked; ++i) {
                EXPECT_EQ(prompts.calls[i].title, std::string(i == 0 ? "Enter" : "Confirm") +
                                                      " passphrase for system " + systems[n]);
                EXPECT_EQ(prompts.calls[i].kind, PromptCall::Password);
                EXPECT_EQ(prompts.calls[i].text, "");  // every prompt starts empty
                EXPECT_FALSE(prompts.calls[i].allowEmpty);
            }
            if (c.mismatchMessage) {
                EXPECT_EQ(prompts.calls[2],
                          (PromptCall{PromptCall::Message,
                                      "Sorry the passwords you entered do not match.", "Error",
                                      MsgIcon::Error, MsgButtons::Ok}));
            }
            for (std::size_t other = 0; other < 4; ++other) {
                if (other == n) continue;
                EXPECT_EQ(setup.heldPassphrase(other), "");
            }
            prompts.expectAllUsed();
        }
    }
}

TEST_F(PassphraseSetupTest, AfterAMismatchTheBoxAsksAfreshAndOtherSystemsKeepTheirs) {
    prompts.enter("kept").enter("kept");
    setup.setSystemActive(0, true);
    // Ticked again after a mismatch: asked afresh, and this time it agrees.
    prompts.enter("one").enter("two").answer(MsgResult::Ok).enter("three").enter("three");
    setup.setSystemActive(1, true);
    ASSERT_FALSE(setup.systemActive(1));
    setup.setSystemActive(1, true);

    EXPECT_EQ(setup.heldPassphrase(0), "kept");
    EXPECT_EQ(setup.heldPassphrase(1), "three");
    EXPECT_TRUE(setup.finish());
    EXPECT_EQ(settings.passphrases, (std::array<std::string, 4>{"kept", "three", "", ""}));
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
    // A mismatch leaves the system without a passphrase.
    prompts.enter("one").enter("two").answer(MsgResult::Ok).answer(MsgResult::Ok);
    setup.setSystemActive(0, true);

    EXPECT_FALSE(setup.finish());

    ASSERT_EQ(prompts.callsOf(PromptCall::Message).size(), 2u);
    const PromptCall msg = prompts.callsOf(PromptCall::Message)[1];
    EXPECT_EQ(msg.text, "You need to set at least one encryption passphrase\n\rto use Quillmark.");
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
        "Quillmark needs at least one passphrase to work.\n\rWithout one it ends now, and asks "
        "again at its next start.";
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        prompts.calls.clear();
        prompts.confirmButtons.clear();
        host.calls.clear();
        prompts.answer(answer);

        const bool closes = setup.cancel();

        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, question);
        EXPECT_EQ(prompts.calls[0].title, "Information");
        EXPECT_EQ(prompts.calls[0].icon, MsgIcon::Question);
        EXPECT_EQ(prompts.calls[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(prompts.confirmButtons,
                  (std::vector<std::pair<std::string, std::string>>{
                      {"&End Quillmark", "&Back to Setup"}}));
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
