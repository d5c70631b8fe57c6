// quillmark: the desktop program. One copy runs per user; a later start
// hands the file it names to that copy and ends.

#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/drop_request.h"
#include "app/session_environment.h"
#include "app/startup_sequence.h"
#include "app/ui/desktop_program.h"
#include "app/ui/window_texts.h"
#include "shell/core_dumps.h"
#include "shell/single_instance.h"
#include "shell/std_descriptors.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/visible_focus_style.h"

using namespace qm;
using namespace qm::window_text;

namespace {

// False when this start should end because another copy runs (and has the
// files, if any). Ends the process with a failure when the lock cannot be had.
bool becomeFirstCopy(SingleInstance& guard, std::vector<std::string> files) {
    // The other copy may be on its way out; then the lock soon is ours.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        if (guard.acquire()) {
            if (guard.listen() < 0)
                std::cerr << kRemark << kNoHandOver << guard.lastError() << "\n";
            return true;
        }
        if (!guard.anotherCopyRuns()) {
            std::cerr << kRemark << guard.lastError() << "\n";
            std::exit(EXIT_FAILURE);
        }
        if (files.empty()) {
            // Nothing to hand over: the first copy shows its drop target, the
            // way back to it when it has no tray or the square was hidden.
            guard.handOver(kShowDropTargetRequest);
            return false;
        }
        // Each file once: one taken is not handed over again after a retry.
        while (!files.empty() && guard.handOver(files.front())) files.erase(files.begin());
        if (files.empty()) return false;
        if (std::chrono::steady_clock::now() > giveUp) {
            for (const auto& file : files) std::cerr << kRemark << kNotTaken << file << "\n";
            std::exit(EXIT_FAILURE);
        }
    }
}

std::vector<std::string> commandLineFiles(const std::vector<std::string>& args) {
    std::optional<std::string> file = StartupSequence::commandLineFile(args);
    if (!file) return {};
    std::error_code ec;
    auto absolute = std::filesystem::absolute(*file, ec);
    return {ec ? *file : absolute.string()};
}

// Answered before the lock and before Qt, so they work without a display and
// while another copy runs. -1: neither was asked for.
int answerInfoOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == kDropOption || a == kDropUrisOption) break;  // files follow
        if (a == "-h" || a == "--help") {
            std::cout << kHelp;
            return EXIT_SUCCESS;
        }
        if (a == "-V" || a == "--version") {
            std::cout << kVersion << QM_VERSION << "\n";
            return EXIT_SUCCESS;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!openClosedStandardDescriptors()) return EXIT_FAILURE;
    disableCoreDumps();
    if (const int status = answerInfoOption(argc, argv); status >= 0) return status;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    const std::optional<DropRequest> drop =
        dropRequest(args, std::filesystem::current_path(ec).string());
    if (drop)
        for (const auto& uri : drop->refused) std::cerr << kRemark << kNotLocal << uri << "\n";
    SingleInstance singleInstance(kApplicationTitle);
    if (!becomeFirstCopy(singleInstance, drop ? drop->files : commandLineFiles(args)))
        return EXIT_SUCCESS;
    // Dropped files are no options of Qt's: it sees the program's name alone.
    if (drop) argc = 1;

    const std::string platform = chooseQtPlatform(currentSessionEnvironment());
    if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 0);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillmark"));
    // No application display name: the desktop would append it to every
    // window's title, cutting the small dialogs' own titles short.
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillmark"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Keyboard focus that shows, in every window.
    QApplication::setStyle(new VisibleFocusStyle);
    initDesktopResources();
    QApplication::setWindowIcon(applicationIcon());

    // Qt has taken its own options (-platform, -display, ...) out of argv.
    DesktopProgram program(singleInstance, std::vector<std::string>(argv + 1, argv + argc));
    if (drop) program.dropFiles(drop->files);
    return QApplication::exec();
}
