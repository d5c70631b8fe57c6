#include "settings/secure_mode.h"

#include <optional>
#include <string>

#include "dialogs_fixture.h"
#include "settings/master_password.h"

using namespace qm;

namespace {

using SecureModeTest = DialogsTest;

const char* const kWrong =
    "Sorry the password you entered is not correct.\n\rThis program will now terminate.";

TEST(MasterPasswordTest, HashesAreSaltedAndCheckedExactly) {
    const std::string a = hashMasterPassword("Secret");
    const std::string b = hashMasterPassword("Secret");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(masterPasswordMatches("Secret", a));
    EXPECT_TRUE(masterPasswordMatches("Secret", b));
    for (const char* wrong : {"secret", "Secret ", "", "Secre"})
        EXPECT_FALSE(masterPasswordMatches(wrong, a)) << wrong;
    EXPECT_EQ(hashMasterPassword(""), "");  // no password stays no password
}

TEST(MasterPasswordTest, AClearTextFromAnOlderFileIsComparedExactlyAndHashedOnce) {
    EXPECT_FALSE(isMasterPasswordHash("Secret"));
    EXPECT_FALSE(isMasterPasswordHash("$argon2id$"));  // a clear text that only looks like one
    EXPECT_TRUE(masterPasswordMatches("$argon2id$", "$argon2id$"));
    EXPECT_TRUE(masterPasswordMatches("Secret", "Secret"));
    EXPECT_FALSE(masterPasswordMatches("secret", "Secret"));

    std::string stored = "Secret";
    hashClearTextMasterPassword(stored);
    EXPECT_TRUE(isMasterPasswordHash(stored));
    EXPECT_TRUE(masterPasswordMatches("Secret", stored));
    const std::string hashed = stored;
    hashClearTextMasterPassword(stored);
    EXPECT_EQ(stored, hashed);
    stored.clear();
    hashClearTextMasterPassword(stored);
    EXPECT_EQ(stored, "");
}

TEST_F(SecureModeTest, StartupCheckAsksOnlyWhenAPasswordIsRequested) {
    const std::string hash = hashMasterPassword("right");
    struct Case {
        const char* name;
        bool askAtStart;
        std::string stored;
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
        settings.askPasswordAtStart = c.askAtStart;
        settings.masterPasswordHash = c.stored;
        if (c.prompted) c.entry ? prompts.enter(*c.entry) : prompts.cancelPassword();
        if (!c.passes) prompts.answer(MsgResult::Ok);

        EXPECT_EQ(startupPasswordCheck(settings, prompts), c.passes);

        EXPECT_EQ(prompts.callsOf(PromptCall::Password).size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            EXPECT_EQ(prompts.calls[0].title, "Please enter your master password");
            EXPECT_EQ(prompts.calls[0].text, "");
        }
        const auto messages = prompts.callsOf(PromptCall::Message);
        ASSERT_EQ(messages.size(), c.passes ? 0u : 1u);
        if (!c.passes) {
            EXPECT_EQ(messages[0].text, kWrong);
            EXPECT_EQ(messages[0].title, "Error");
            EXPECT_EQ(messages[0].icon, MsgIcon::Error);
        }
    }
    prompts.expectAllUsed();
}

TEST_F(SecureModeTest, SecureModeNeedsAPasswordInForce) {
    struct Case {
        bool secureModeOnly, passwordSet;
        const char* stored;
        bool atStart, secureProgram;
    };
    const Case cases[] = {
        {true, true, "x", true, true},
        {false, true, "x", false, true},
        {true, false, "x", false, false},
        {true, true, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.secureModeOnly << c.passwordSet << "'" << c.stored << "'");
        host.calls.clear();
        settings.secureModeOnly = c.secureModeOnly;
        settings.passwordSet = c.passwordSet;
        settings.masterPasswordHash = c.stored;

        EXPECT_EQ(secureModeAtStart(settings), c.atStart);
        dialogs.secureProgram();
        EXPECT_EQ(host.calls, c.secureProgram ? std::vector<std::string>{"secure on"}
                                              : std::vector<std::string>{});
    }
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(SecureModeTest, ReleaseProgramUnlocksOnTheRightEntryAndEndsOnAWrongOne) {
    settings.passwordSet = true;
    settings.masterPasswordHash = hashMasterPassword("open sesame");

    prompts.enter("open sesame");
    dialogs.releaseProgram(true);
    EXPECT_EQ(host.calls, std::vector<std::string>{"secure off"});
    EXPECT_EQ(prompts.calls[0].title, "Please enter your master password");

    // A cancel counts as a wrong entry.
    for (bool cancel : {false, true}) {
        host.calls.clear();
        prompts.calls.clear();
        cancel ? prompts.cancelPassword() : prompts.enter("open sesame ");
        prompts.answer(MsgResult::Ok);
        dialogs.releaseProgram(true);
        EXPECT_EQ(host.calls, std::vector<std::string>{"end"});
        ASSERT_EQ(prompts.calls.size(), 2u);
        EXPECT_EQ(prompts.calls[1].text, kWrong);
    }
    prompts.expectAllUsed();
}

TEST_F(SecureModeTest, OnlyTheCommandThatChangesSomethingIsOfferedAndRuns) {
    const std::string hash = hashMasterPassword("pw");
    struct Case {
        const char* name;
        bool passwordSet;
        std::string stored;
        bool secureModeOn;
        bool secureOffered, releaseOffered;
    };
    const Case cases[] = {
        {"password in force, released", true, hash, false, true, false},
        {"password in force, secure mode", true, hash, true, false, true},
        {"no password", false, "", false, false, false},
        {"password set but empty", true, "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.passwordSet = c.passwordSet;
        settings.masterPasswordHash = c.stored;
        const ProtectionCommands offered = protectionCommands(settings, c.secureModeOn);
        EXPECT_EQ(offered.secureProgram, c.secureOffered);
        EXPECT_EQ(offered.releaseProgram, c.releaseOffered);
    }

    // Released (or never secured): nothing to release, so nothing is asked
    // and, whatever the answer would have been, the program goes on.
    settings.passwordSet = true;
    settings.masterPasswordHash = hash;
    host.calls.clear();
    prompts.calls.clear();
    dialogs.releaseProgram(false);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(prompts.calls.empty());
    settings.passwordSet = false;
    dialogs.releaseProgram(true);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(prompts.calls.empty());
}

// As a cancelled entry of an earlier version stored them: the switches on,
// no password. No check is enforced.
TEST_F(SecureModeTest, SwitchesOnWithoutAPasswordEnforceNoCheck) {
    settings.protectWithPassword = settings.passwordSet = true;
    settings.askPasswordAtStart = settings.secureModeOnly = true;
    settings.masterPasswordHash = "";

    EXPECT_TRUE(startupPasswordCheck(settings, prompts));
    EXPECT_FALSE(secureModeAtStart(settings));
    dialogs.secureProgram();
    dialogs.releaseProgram(true);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(prompts.calls.empty());
}

}  // namespace
