// The start-up sequence and the end procedure, headless: scripted prompts and
// a main window that records what it was asked to do.

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/end_procedure.h"
#include "app/end_signals.h"
#include "app/file_jobs.h"
#include "app/main_window_actions.h"
#include "app/pipeline.h"
#include "app/program_state.h"
#include "app/startup_sequence.h"
#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/stream.h"
#include "settings/dialog_texts.h"
#include "shell/ini_document.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

using Calls = std::vector<std::string>;

// Stands in for the main window: each action is recorded as a word in `calls`, so tests compare
// the whole sequence of window actions in order.
class RecordingWindow : public MainWindowActions {
public:
    void showPassphraseSetup() override {
        calls.push_back("setup");
        // Runs while the setup is open, so a test can act as the user there: fill in passphrases
        // or end the program from inside it.
        if (onSetup) onSetup();
    }
    void setSecureMode(bool on) override { calls.push_back(on ? "secure on" : "secure off"); }
    void minimize() override { calls.push_back("minimize"); }
    void terminate() override { calls.push_back("terminate"); }

    Calls calls;
    std::function<void()> onSetup;
};

// Settings as an existing installation leaves them, plain; start-up seals
// them. `change` adds to a setup done long ago.
std::string SettingsText(void (*change)(Settings&) = nullptr) {
    // passphrases[3] is the marker that tests look for in the sealed file to show the settings
    // survived start-up and end. firstRun is false so that no first-run message is shown.
    Settings settings;
    settings.passphrases[3] = "phrase";
    settings.firstRun = false;
    if (change) change(settings);
    IniDocument ini;
    // Written plain: the run under test is what seals it.
    writeSettings(settings, ini);
    return ini.content();
}

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        ::mkdir(Config().c_str(), 0700);
        ::mkdir((dir / "files").c_str(), 0700);
    }
    std::string Config() const { return dir / "config"; }
    std::string Ini() const { return Config() + "/quillmark.ini"; }
    std::string Cfg() const { return Config() + "/quillmark.cfg"; }
    std::string File(const std::string& name) const { return dir / "files/" + name; }

    // One run of the program on the settings folder, its main window made.
    struct Run {
        // Members are built in declaration order and each takes references to the ones before it.
        // Reordering the fields below would hand out references to members not yet constructed.
        Run(const std::string& folder, Prompts& prompts, ProgressLog& log,
            MainWindowActions& window, std::vector<std::string> arguments)
            : state(folder),
              pipeline(state.settings, prompts),
              jobs(pipeline),
              end(state, prompts, window),
              startup(state, end, jobs, log, prompts, window, std::move(arguments)) {
            // Every Run is already past window creation, but start-up has not run.
            // WindowEventsSealOnlyOnceTheKeyIsSet depends on that gap.
            startup.mainWindowCreated();
        }
        ProgramState state;
        FilePipeline pipeline;
        InlineFileJobs jobs;
        EndProcedure end;
        StartupSequence startup;
    };
    Run& Start(std::vector<std::string> arguments = {}) {
        // Replaces any earlier run. prompts, log and window are fixture members shared by all
        // runs, so their records keep growing unless a test clears them.
        run = std::make_unique<Run>(Config(), prompts, log, window, std::move(arguments));
        return *run;
    }
    Settings& settings() { return run->state.settings; }

    // The settings the sealed file holds.
    Settings Sealed() {
        std::string bytes = readFile(Ini());
        EXPECT_FALSE(isPlainSettings(bytes));
        cipher::FileCipher rd(cipher::Algorithm::Aes256);
        rd.setKeyFromPassphrase(kBuiltInSettingsPassphrase);
        cipher::MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), out;
        rd.decryptStream(in, out);
        Settings sealed;
        readSettings(IniDocument(std::string(out.data().begin(), out.data().end())), sealed);
        return sealed;
    }

    TempDir dir, tmp;
    ScopedEnv tmpdir{"TMPDIR", tmp.path()};
    // The variable is removed for every test; Sealed() decrypts only with the built-in passphrase.
    ScopedEnv passphrase{kSettingsPassphraseVariable, std::nullopt};
    ScriptedPrompts prompts;
    RecordingLog log;
    RecordingWindow window;
    std::unique_ptr<Run> run;
};

}  // namespace

// No settings file exists, so this is a first start: one information box, then the setup, then the
// minimize from the end of the sequence.
TEST_F(StartupTest, FirstStartAsksForPassphrasesThenSealsBothFiles) {
    Start();
    // Set to false before run(); the assertion below shows start-up sets it back to true.
    settings().sameLocation = false;  // switched on after the setup, whatever it was
    window.onSetup = [&] {
        settings().passphrases[0] = "first phrase";
        settings().firstRun = false;
    };
    prompts.answer(MsgResult::Ok);
    run->startup.run();

    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0], (PromptCall{PromptCall::Message, kFirstRunMessage, "Information",
                                            MsgIcon::Information, MsgButtons::Ok, false}));
    EXPECT_EQ(window.calls, (Calls{"setup", "minimize"}));
    EXPECT_TRUE(settings().sameLocation);
    EXPECT_EQ(readFile(Cfg()), readFile(Ini()));
    const Settings sealed = Sealed();
    EXPECT_EQ(sealed.passphrases[0], "first phrase");
    EXPECT_FALSE(sealed.firstRun);
    EXPECT_TRUE(sealed.sameLocation);

    // A second run() adds no window call and leaves nothing pending.
    run->startup.run();  // once only
    EXPECT_EQ(window.calls.size(), 2u);
    EXPECT_FALSE(run->startup.pending());
}

// terminate comes from inside the setup, yet minimize still follows it. firstRun stays true in the
// sealed file because the setup never cleared it.
TEST_F(StartupTest, CancelledFirstSetupEndsOnlyAfterTheSequence) {
    window.onSetup = [&] { window.terminate(); };
    prompts.answer(MsgResult::Ok);
    Start().startup.run();
    EXPECT_EQ(window.calls, (Calls{"setup", "terminate", "minimize"}));
    EXPECT_TRUE(Sealed().firstRun);
}

// askPasswordAtStart without a masterPasswordHash shows no prompt.
TEST_F(StartupTest, TheEndLeavesBothFilesWithIdenticalSealedBytes) {
    // Asked for at start, but no password is stored: no prompt.
    writeFile(Ini(), SettingsText([](Settings& s) { s.askPasswordAtStart = true; }));
    Start().startup.run();
    EXPECT_EQ(readFile(Ini()), readFile(Cfg()));  // both plain while running
    EXPECT_TRUE(isPlainSettings(readFile(Ini())));
    settings().passphrases[1] = "changed while running";
    // Both files are plain while running; the end seals them to the same bytes and keeps the
    // change made meanwhile.
    run->end.endProgram();
    EXPECT_EQ(window.calls, (Calls{"minimize", "terminate"}));
    EXPECT_EQ(readFile(Ini()), readFile(Cfg()));
    EXPECT_EQ(Sealed().passphrases[1], "changed while running");
    EXPECT_TRUE(prompts.calls.empty());
}

// Each row writes fresh plain settings, removes the .cfg file, resets both text files and their
// .lok outputs, and clears the records. It then starts a new run with the row's arguments.
TEST_F(StartupTest, CommandLine) {
    const std::string wrong = texts::kWrongPassword;
    struct Case {
        const char* name;
        void (*settings)(Settings&);
        std::vector<std::string> arguments;
        std::vector<std::string> entries;  // typed at the start-up password prompt
        bool processed;
        Calls calls;
        std::vector<std::string> messages;
    } cases[] = {
        {"only the first file, past the tray's switch",
         nullptr,
         {"/MINIMIZED", "a.txt", "b.txt"},
         {},
         true,
         {"terminate"},
         {}},
        {"the tray's switch alone", nullptr, {"/minimized"}, {}, false, {"minimize"}, {}},
        {"secure mode in force: silent end",
         [](Settings& s) {
             // With a master password set, secure mode turns on and ends the program silently,
             // without touching the file. The next row, without one, processes the file.
             s.secureModeOnly = true;
             s.passwordSet = true;
             s.masterPasswordHash = "secret";
         },
         {"a.txt"},
         {},
         false,
         {"secure on", "terminate"},
         {}},
        {"secure mode without a master password",
         [](Settings& s) { s.secureModeOnly = true; },
         {"a.txt"},
         {},
         true,
         {"terminate"},
         {}},
        {"wrong start-up password",
         [](Settings& s) {
             // The entry "Secret" differs from the hash "secret" only in case, and is refused with
             // the wrong-password error.
             s.askPasswordAtStart = true;
             s.masterPasswordHash = "secret";
         },
         {"a.txt"},
         {"Secret"},
         false,
         {"terminate"},
         {wrong}},
        {"right start-up password",
         [](Settings& s) {
             s.askPasswordAtStart = true;
             s.masterPasswordHash = "secret";
         },
         {"a.txt"},
         {"secret"},
         true,
         {"terminate"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(Ini(), SettingsText(c.settings));
        std::remove(Cfg().c_str());
        writeFile(File("a.txt"), "plain text");
        writeFile(File("b.txt"), "plain text");
        std::remove(File("a.txt.lok").c_str());
        std::remove(File("b.txt.lok").c_str());
        window.calls.clear();
        prompts.calls.clear();
        for (const std::string& e : c.entries) prompts.enter(e);
        // One Ok answer is queued for each error box the row expects.
        for (std::size_t i = 0; i < c.messages.size(); ++i) prompts.answer(MsgResult::Ok);
        std::vector<std::string> arguments;
        // Arguments starting with '/' are switches and pass as they are; the others become paths
        // under files/.
        for (const std::string& a : c.arguments) arguments.push_back(a[0] == '/' ? a : File(a));
        Start(arguments).startup.run();

        // Only a.txt is ever processed: b.txt.lok never appears. a.txt keeps its plain text, so
        // processing writes a new .lok file beside it.
        EXPECT_EQ(pathExists(File("a.txt.lok")), c.processed);
        EXPECT_FALSE(pathExists(File("b.txt.lok")));
        EXPECT_EQ(readFile(File("a.txt")), "plain text");
        EXPECT_EQ(window.calls, c.calls);
        std::vector<std::string> messages;
        for (const PromptCall& m : prompts.callsOf(PromptCall::Message)) {
            messages.push_back(m.text);
            EXPECT_EQ(m.title, "Error");
            EXPECT_EQ(m.icon, MsgIcon::Error);
        }
        EXPECT_EQ(messages, c.messages);
        for (const PromptCall& p : prompts.callsOf(PromptCall::Password))
            EXPECT_EQ(p.title, "Please enter your master password");
        prompts.expectAllUsed();
        // Whenever the run ended itself, both settings files are sealed, equal, and keep the
        // marker passphrase.
        if (c.calls.back() == "terminate") {
            EXPECT_EQ(readFile(Ini()), readFile(Cfg()));
            EXPECT_EQ(Sealed().passphrases[3], "phrase");
        }
    }
}

// An empty settings file makes run() throw CipherError. No window action happens, and nothing is
// left pending after the failure.
TEST_F(StartupTest, AnEmptySettingsFileStopsTheSequenceWithItsError) {
    writeFile(Ini(), "");
    Start();
    try {
        run->startup.run();
        FAIL() << "no error";
    } catch (const cipher::CipherError& e) {
        EXPECT_STREQ(e.what(), "Invalid file format");
    }
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(run->startup.pending());
}

TEST_F(StartupTest, AnEndWhoseSaveFailsKeepsTheProgramRunning) {
    writeFile(Ini(), SettingsText());
    Start().startup.run();
    // The folder becomes a file: nothing can be written below it any more.
    ASSERT_EQ(::rename(Config().c_str(), (dir / "moved").c_str()), 0);
    writeFile(Config(), "");
    try {
        // The failed save throws SettingsWriteError naming Ini(), and the program is not
        // terminated.
        run->end.endProgram();
        FAIL() << "no error";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + Ini());
    }
    EXPECT_EQ(window.calls, (Calls{"minimize"}));

    // Closing and destroying the window try again, show the error, and go on.
    prompts.answer(MsgResult::Ok).answer(MsgResult::Ok);
    // Closing and destroying the window each retry the save. Each one shows the same error box
    // once, two boxes in all, and neither terminates.
    run->end.mainWindowCloseQuery(true);
    run->end.mainWindowDestroying();
    ASSERT_EQ(prompts.calls.size(), 2u);
    for (const PromptCall& shown : prompts.calls)
        EXPECT_EQ(shown, (PromptCall{PromptCall::Message, "Unable to write to " + Ini(), "Error",
                                     MsgIcon::Error, MsgButtons::Ok, false}));
    EXPECT_EQ(window.calls, (Calls{"minimize"}));
}

TEST_F(StartupTest, AnEndWhoseSealCannotWriteClaimsNoSeal) {
    writeFile(Ini(), SettingsText());
    Start().startup.run();
    // A seal already made must not let the later end skip sealing: the plain file is written back
    // to test exactly that.
    run->end.sealSettings();
    writeFile(Ini(), SettingsText());  // as an end that bypassed the seal leaves it
    {
        // The limit equals the plain text's size. The sealed bytes are longer, so writing Cfg()
        // fails while the plain Ini() is left in place.
        FileSizeLimit full(SettingsText().size());  // the sealed bytes are longer
        try {
            run->end.endProgram();
            FAIL() << "no error";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + Cfg());
        }
        EXPECT_EQ(window.calls, (Calls{"minimize"}));
        EXPECT_TRUE(isPlainSettings(readFile(Ini())));

        // The destruction knows no seal was made: it tries again and says so.
        prompts.answer(MsgResult::Ok);
        // Still under the limit, so the retry fails again and shows one error box naming Cfg().
        run->end.mainWindowDestroying();
    }
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "Unable to write to " + Cfg());
    // Outside the limit the retry succeeds silently and the marker is sealed.
    run->end.mainWindowDestroying();
    EXPECT_EQ(Sealed().passphrases[3], "phrase");
}

TEST_F(StartupTest, WindowEventsSealOnlyOnceTheKeyIsSet) {
    const std::string sealed = [&] {
        writeFile(Ini(), SettingsText());
        Start().startup.run();
        run->end.endProgram();
        return readFile(Ini());
    }();
    // A new run before run(): destroying its window rewrites nothing, and the file keeps the
    // sealed bytes from the run before.
    Start();  // a new run, before its start-up sequence
    run->end.mainWindowDestroying();
    EXPECT_EQ(readFile(Ini()), sealed);

    run->startup.run();
    settings().passphrases[1] = "set before a close";
    // A close query with false leaves the file plain; the one with true seals the change.
    run->end.mainWindowCloseQuery(false);
    EXPECT_TRUE(isPlainSettings(readFile(Ini())));
    run->end.mainWindowCloseQuery(true);
    EXPECT_EQ(Sealed().passphrases[1], "set before a close");
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(StartupTest, AnEndSignalReachesTheEventLoopAndTheEndSealsTheFile) {
    writeFile(Ini(), SettingsText());
    Start().startup.run();
    // As from a terminal: a signal ignored by whoever ran the tests (nohup)
    // would rightly stay ignored.
    for (int signal : {SIGHUP, SIGTERM}) std::signal(signal, SIG_DFL);
    // install() returns a descriptor that polls readable after a signal. take() returns the
    // pending signal once, then 0.
    int fd = end_signals::install();
    EXPECT_EQ(end_signals::take(), 0);
    for (int signal : {SIGHUP, SIGTERM}) {  // the process lives on
        // The handler catches the signal, so raising it does not end the test process.
        ASSERT_EQ(std::raise(signal), 0);
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 1000), 1);
        EXPECT_EQ(end_signals::take(), signal);
        EXPECT_EQ(end_signals::take(), 0);
    }
    run->end.endProgram();
    EXPECT_EQ(Sealed().passphrases[3], "phrase");
}
