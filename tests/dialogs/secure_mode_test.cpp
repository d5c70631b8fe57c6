#include <optional>
#include <string>

#include "dialogs_fixture.h"
#include "settings/master_password.h"
#include "settings/secure_mode.h"

using namespace qm;

namespace {

using SecureModeTest = DialogsTest;

const char* const kWrong =
    "Sorry the password you entered is not correct.\n\rThis program will now terminate.";

TEST(MasterPasswordTest, HashesAreSaltedAndCheckedExactly) {
    const std::string a = HashMasterPassword("Secret");
    const std::string b = HashMasterPassword("Secret");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(MasterPasswordMatches("Secret", a));
    EXPECT_TRUE(MasterPasswordMatches("Secret", b));
    for (const char* wrong : {"secret", "Secret ", "", "Secre"})
        EXPECT_FALSE(MasterPasswordMatches(wrong, a)) << wrong;
    EXPECT_EQ(HashMasterPassword(""), "");  // no password stays no password
}

TEST(MasterPasswordTest, AClearTextFromAnOlderFileIsComparedExactlyAndHashedOnce) {
    EXPECT_FALSE(IsMasterPasswordHash("Secret"));
    EXPECT_FALSE(IsMasterPasswordHash("$argon2id$"));  // a clear text that only looks like one
    EXPECT_TRUE(MasterPasswordMatches("$argon2id$", "$argon2id$"));
    EXPECT_TRUE(MasterPasswordMatches("Secret", "Secret"));
    EXPECT_FALSE(MasterPasswordMatches("secret", "Secret"));

    TLabel mp("mp");
    mp.Caption = "Secret";
    HashClearTextMasterPassword(mp);
    EXPECT_TRUE(IsMasterPasswordHash(mp.Caption));
    EXPECT_TRUE(MasterPasswordMatches("Secret", mp.Caption));
    const std::string hashed = mp.Caption;
    HashClearTextMasterPassword(mp);
    EXPECT_EQ(mp.Caption, hashed);
    mp.Caption.clear();
    HashClearTextMasterPassword(mp);
    EXPECT_EQ(mp.Caption, "");
}

TEST_F(SecureModeTest, StartupCheckAsksOnlyWhenAPasswordIsRequested) {
    const std::string hash = HashMasterPassword("right");
    struct Case {
        const char* name;
        bool reqpass;
        std::string mp;
        std::optional<std::string> entry;  // nullopt: cancelled, or no prompt expected
        bool prompted, passes;
    };
    const Case cases[] = {
        {"right", true, hash, "right", true, true},
        {"wrong", true, hash, "Right", true, false},
        {"cancelled", true, hash, std::nullopt, true, false},
        {"clear text of an older file", true, "old pw", "old pw", true, true},
        {"not requested", false, hash, std::nullopt, false, true},
        {"no password", true, "", std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.calls.clear();
        state.reqpass.SetChecked(c.reqpass);
        state.mp.Caption = c.mp;
        if (c.prompted) c.entry ? prompts.enter(*c.entry) : prompts.cancelPassword();
        if (!c.passes) prompts.answer(MsgResult::Ok);

        EXPECT_EQ(StartupPasswordCheck(main, Form3.pas1, prompts), c.passes);

        EXPECT_EQ(prompts.callsOf(PromptCall::Password).size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            EXPECT_EQ(prompts.calls[0].title, "Please enter your password");
            EXPECT_EQ(prompts.calls[0].text, "");
        }
        const auto messages = prompts.callsOf(PromptCall::Message);
        ASSERT_EQ(messages.size(), c.passes ? 0u : 1u);
        if (!c.passes) {
            EXPECT_EQ(messages[0].text, kWrong);
            EXPECT_EQ(messages[0].title, "Error");
            EXPECT_EQ(messages[0].icon, MsgIcon::Error);
        }
        EXPECT_EQ(Form3.pas1.Password, "");
    }
    prompts.expectAllUsed();
}

TEST_F(SecureModeTest, SecureModeNeedsAPasswordInForce) {
    struct Case {
        bool runsecure, startpass;
        const char* mp;
        bool atStart, secureProgram;
    };
    const Case cases[] = {
        {true, true, "x", true, true},
        {false, true, "x", false, true},
        {true, false, "x", false, false},
        {true, true, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runsecure << c.startpass << "'" << c.mp << "'");
        host.Calls.clear();
        state.runsecure.SetChecked(c.runsecure);
        state.startpass.SetChecked(c.startpass);
        state.mp.Caption = c.mp;

        EXPECT_EQ(SecureModeAtStart(main), c.atStart);
        SecureProgram(main, host);
        EXPECT_EQ(host.Calls, c.secureProgram ? std::vector<std::string>{"secure on"}
                                              : std::vector<std::string>{});
    }
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(SecureModeTest, ReleaseProgramUnlocksOnTheRightEntryAndEndsOnAWrongOne) {
    state.startpass.SetChecked(true);
    state.mp.Caption = HashMasterPassword("open sesame");

    prompts.enter("open sesame");
    ReleaseProgram(main, Form3.pas1, prompts, host);
    EXPECT_EQ(host.Calls, std::vector<std::string>{"secure off"});

    // Also asked while not locked; a cancel counts as a wrong entry.
    for (bool cancel : {false, true}) {
        host.Calls.clear();
        prompts.calls.clear();
        cancel ? prompts.cancelPassword() : prompts.enter("open sesame ");
        prompts.answer(MsgResult::Ok);
        ReleaseProgram(main, Form3.pas1, prompts, host);
        EXPECT_EQ(host.Calls, std::vector<std::string>{"end"});
        ASSERT_EQ(prompts.calls.size(), 2u);
        EXPECT_EQ(prompts.calls[1].text, kWrong);
    }

    // Without a password in force nothing is asked and nothing happens.
    host.Calls.clear();
    prompts.calls.clear();
    state.startpass.SetChecked(false);
    ReleaseProgram(main, Form3.pas1, prompts, host);
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_TRUE(prompts.calls.empty());
    prompts.expectAllUsed();
}

TEST_F(SecureModeTest, TwoCancelledEntriesSetNoPasswordThatAnyCheckEnforces) {
    prompts.cancelPassword().cancelPassword();
    Form3.Presenter = [&] {
        Form3.secureit.SetChecked(true);
        Form3.requestpass.SetChecked(true);
        Form3.Button3Click();
    };
    Form3.ShowSettings();
    ASSERT_TRUE(state.startpass.Checked());
    ASSERT_EQ(state.mp.Caption, "");

    EXPECT_TRUE(StartupPasswordCheck(main, Form3.pas1, prompts));
    EXPECT_FALSE(SecureModeAtStart(main));
    SecureProgram(main, host);
    ReleaseProgram(main, Form3.pas1, prompts, host);
    EXPECT_EQ(host.Calls, std::vector<std::string>{"seal"});
    prompts.expectAllUsed();
}

}  // namespace
