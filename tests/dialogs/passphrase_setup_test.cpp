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
    for (int n = 1; n <= 4; ++n) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", system " + std::to_string(n));
            Form5.Reset();
            prompts.calls.clear();
            Script(prompts, c.first);
            Script(prompts, c.second);

            Form5.CheckBox(n).SetChecked(true);

            EXPECT_TRUE(Form5.CheckBox(n).Checked());
            EXPECT_EQ(Form5.Holder(n).Caption, c.held);
            ASSERT_EQ(prompts.calls.size(), 2u);  // no message, also on a mismatch
            EXPECT_EQ(prompts.calls[0].title, texts::kEnterPassphrase[n - 1]);
            EXPECT_EQ(prompts.calls[1].title, texts::kConfirmPassphrase[n - 1]);
            for (const auto& call : prompts.calls) {
                EXPECT_EQ(call.kind, PromptCall::Password);
                EXPECT_EQ(call.text, "");  // every prompt starts empty
                EXPECT_FALSE(call.allowEmpty);
            }
            for (int other = 1; other <= 4; ++other) {
                if (other == n) continue;
                EXPECT_EQ(Form5.Holder(other).Caption, "");
            }
        }
    }
    prompts.expectAllUsed();
}

TEST_F(PassphraseSetupTest, UncheckingEmptiesTheHolderWithoutAPrompt) {
    prompts.enter("phrase").enter("phrase");
    Form5.CheckBox2.SetChecked(true);
    ASSERT_EQ(Form5.Label3.Caption, "phrase");
    prompts.calls.clear();

    Form5.CheckBox2.SetChecked(false);

    EXPECT_EQ(Form5.Label3.Caption, "");
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(PassphraseSetupTest, FinishedWithoutAPassphraseComplainsAndStaysOpen) {
    state.ENDES.Caption = "old";
    // A mismatch leaves the box checked but the system without a passphrase.
    prompts.enter("one").enter("two").answer(MsgResult::Ok);
    Form5.CheckBox1.SetChecked(true);

    Form5.FinishedClick();

    ASSERT_EQ(prompts.callsOf(PromptCall::Message).size(), 1u);
    const PromptCall msg = prompts.callsOf(PromptCall::Message)[0];
    EXPECT_EQ(msg.text, "You need to set at least one encryption passphrase \n\rto use Quillmar");
    EXPECT_EQ(msg.title, "Error");
    EXPECT_EQ(msg.icon, MsgIcon::Error);
    EXPECT_EQ(msg.buttons, MsgButtons::Ok);
    EXPECT_EQ(Form5.ModalResult, mrNone);
    EXPECT_TRUE(state.firstrun.Checked());
    EXPECT_EQ(state.ENDES.Caption, "");  // copied over before the check
    EXPECT_TRUE(host.Calls.empty());
}

TEST_F(PassphraseSetupTest, FinishedHandsAllFourHoldersOverAndEndsTheFirstRun) {
    state.ENBLOWFISH.Caption = "was 1";
    state.ENDES.Caption = "was 2";
    state.EN3DES.Caption = "was 3";
    state.ENDRDL.Caption = "was 4";
    prompts.enter("three").enter("three");
    Form5.CheckBox3.SetChecked(true);

    Form5.FinishedClick();

    EXPECT_EQ(state.ENBLOWFISH.Caption, "");
    EXPECT_EQ(state.ENDES.Caption, "");
    EXPECT_EQ(state.EN3DES.Caption, "three");
    EXPECT_EQ(state.ENDRDL.Caption, "");
    EXPECT_FALSE(state.firstrun.Checked());
    EXPECT_EQ(Form5.ModalResult, mrOk);
    EXPECT_TRUE(host.Calls.empty());  // the caller seals
    prompts.expectAllUsed();
}

TEST_F(PassphraseSetupTest, CancelAsksBeforeEndingTheProgram) {
    const std::string question =
        "You need to set at least one passphrase to use \n\rQuillmark\n\rCancel will terminate "
        "the application.\n\rContinue ?";
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        prompts.calls.clear();
        host.Calls.clear();
        Form5.ModalResult = mrNone;
        prompts.answer(answer);

        Form5.CancelClick();

        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, question);
        EXPECT_EQ(prompts.calls[0].title, "Information");
        EXPECT_EQ(prompts.calls[0].icon, MsgIcon::Information);
        EXPECT_EQ(prompts.calls[0].buttons, MsgButtons::YesNo);
        const bool yes = answer == MsgResult::Yes;
        EXPECT_EQ(Form5.ModalResult, yes ? mrCancel : mrNone);
        EXPECT_EQ(host.Calls, yes ? std::vector<std::string>{"terminate"}
                                  : std::vector<std::string>{});
        EXPECT_TRUE(state.firstrun.Checked());
    }
}

TEST_F(PassphraseSetupTest, CurrentPassphrasesShowsTheMainWindowsTexts) {
    state.ENBLOWFISH.Caption = "first";
    state.EN3DES.Caption = "third";
    bool shown = false;
    Form4.Presenter = [&] {
        shown = true;
        EXPECT_EQ(Form4.Label1.Caption, "first");
        EXPECT_EQ(Form4.Label2.Caption, "");
        EXPECT_EQ(Form4.Label3.Caption, "third");
        EXPECT_EQ(Form4.Label4.Caption, "");
        Form4.OKClick();
    };

    Form3.Button2Click();

    EXPECT_TRUE(shown);
    EXPECT_EQ(Form4.ModalResult, mrOk);
}

}  // namespace
