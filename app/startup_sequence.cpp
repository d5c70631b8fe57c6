#include "app/startup_sequence.h"

#include <stdexcept>

#include "app/drop_report.h"
#include "app/end_procedure.h"
#include "app/file_jobs.h"
#include "app/main_window_actions.h"
#include "app/pipeline.h"
#include "app/program_state.h"
#include "settings/dialog_texts.h"
#include "settings/secure_mode.h"
#include "shell/prompts.h"
#include "shell/text.h"

namespace qm {

StartupSequence::StartupSequence(ProgramState& state, EndProcedure& end, FileJobs& jobs,
                                 ProgressLog& log, Prompts& prompts, MainWindowActions& actions,
                                 std::vector<std::string> arguments)
    : state_(state),
      end_(end),
      jobs_(jobs),
      log_(log),
      prompts_(prompts),
      actions_(actions),
      arguments_(std::move(arguments)) {}

void StartupSequence::mainWindowCreated() {
    tellFailure(state_.restoreSettings());
}

void StartupSequence::tellFailure(const Result<>& result) {
    if (!result)
        prompts_.messageBox(result.error, translated(texts::kError), MsgIcon::Error, MsgButtons::Ok);
}

std::optional<std::string> StartupSequence::commandLineFile(
    const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (!sameText(a, kMinimizedSwitch)) return a;
    return std::nullopt;
}

void StartupSequence::run() {
    if (!pending_) return;
    pending_ = false;

    state_.settingsFile.setKey();
    state_.settingsFile.unseal();
    tellFailure(state_.restoreSettings());

    if (state_.settings.firstRun) {
        prompts_.messageBox(translated(kFirstRunMessage), translated(texts::kInformation),
                            MsgIcon::Information, MsgButtons::Ok);
        actions_.showPassphraseSetup();
        state_.settings.sameLocation = true;
        end_.sealSettings();
    }

    if (!startupPasswordCheck(state_.settings, prompts_)) {
        end_.endProgram();
        return;
    }

    // Secure mode only when it is really in force: "Run in secure Mode only ?"
    // alone stays on for nearly everyone who ever pressed "Update Settings".
    const bool secure = secureModeAtStart(state_.settings);
    if (secure) actions_.setSecureMode(true);

    if (std::optional<std::string> file = commandLineFile(arguments_)) {
        if (secure) {
            end_.endProgram();
            return;
        }
        FileJob job;
        job.files = {*file};
        job.startupFile = true;
        job.view = &log_;
        job.onEnd = [this, path = *file](const JobEnd& end) {
            if (!end.error.empty()) throw std::runtime_error(explainError(end.error, isLokPath(path)));
            end_.endProgram();
        };
        jobs_.submit(std::move(job));
        return;
    }

    actions_.minimize();
}

}  // namespace qm
