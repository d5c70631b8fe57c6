#pragma once
// The program's start, once its windows exist: the settings unsealed and
// restored, the first start's passphrase setup, the master password, secure
// mode, then a file named on the command line, or waiting in the tray.
//
// Everything that needs a person goes through Prompts, everything the main
// window does through MainWindowActions, so the sequence runs headless.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/result.h"
#include "shell/translation.h"

namespace qm {

class EndProcedure;
class FileJobs;
class MainWindowActions;
class ProgramState;
class ProgressLog;
class Prompts;

//: The line breaks are the program's own; "OK" is the message box's button.
inline constexpr const char* kFirstRunMessage = QT_TRANSLATE_NOOP(
    "Quillmark",
    "This is the first time Quillmark has been run.\n\rSet your encryption passphrases "
    "before using the program.\n\rClick OK to begin setting them.");
// The tray's switch; never the name of a file to process.
inline constexpr std::string_view kMinimizedSwitch = "/minimized";

class StartupSequence {
public:
    // `arguments` are the command line's, without the program's name.
    StartupSequence(ProgramState& state, EndProcedure& end, FileJobs& jobs,
                    ProgressLog& log, Prompts& prompts, MainWindowActions& actions,
                    std::vector<std::string> arguments);

    // As the main window is made: a restore, which finds nothing in a sealed
    // file yet (a plain one left by an end that bypassed the seal it reads).
    void mainWindowCreated();

    // The sequence, once; later calls do nothing. Errors (a settings file
    // that cannot be unsealed, a failing seal) end it where they occur; the
    // program keeps running. A file named on the command line is a job: the
    // program ends when it has ended, unless an error ended it (which is
    // raised from the job's end, see FileJob::onEnd).
    void run();
    bool pending() const { return pending_; }

    // The file the command line names: its first argument that is not the
    // tray's "/minimized" (any letter case).
    static std::optional<std::string> commandLineFile(const std::vector<std::string>& arguments);

private:
    // A message box with the reason, when the result is a failure.
    void tellFailure(const Result<>& result);

    ProgramState& state_;
    EndProcedure& end_;
    FileJobs& jobs_;
    ProgressLog& log_;
    Prompts& prompts_;
    MainWindowActions& actions_;
    std::vector<std::string> arguments_;
    bool pending_ = true;
};

}  // namespace qm
