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

#include "app/session_environment.h"
#include "app/startup_sequence.h"
#include "app/ui/desktop_program.h"
#include "app/ui/window_texts.h"
#include "shell/single_instance.h"
#include "shell/ui/desktop_resources.h"

using namespace qm;
using namespace qm::window_text;

namespace {

// False when this start should end because another copy runs (and has the
// file, if any). Ends the process with a failure when the lock cannot be had.
bool becomeFirstCopy(SingleInstance& guard, const std::vector<std::string>& args) {
    std::optional<std::string> file = StartupSequence::commandLineFile(args);
    if (file) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(*file, ec);
        if (!ec) file = absolute.string();
    }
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
        if (!file) return false;  // nothing to hand over: leave the first copy alone
        if (guard.handOver(*file)) return false;
        if (std::chrono::steady_clock::now() > giveUp) {
            std::cerr << kRemark << kNotTaken << *file << "\n";
            std::exit(EXIT_FAILURE);
        }
    }
}

// Answered before the lock and before Qt, so they work without a display and
// while another copy runs. -1: neither was asked for.
int answerInfoOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
    if (const int status = answerInfoOption(argc, argv); status >= 0) return status;
    SingleInstance singleInstance(kApplicationTitle);
    if (!becomeFirstCopy(singleInstance, std::vector<std::string>(argv + 1, argv + argc)))
        return EXIT_SUCCESS;

    const std::string platform = chooseQtPlatform(currentSessionEnvironment());
    if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 0);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillmark"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillmark"));
    QApplication::setQuitOnLastWindowClosed(false);
    initDesktopResources();
    QApplication::setWindowIcon(applicationIcon());

    // Qt has taken its own options (-platform, -display, ...) out of argv.
    DesktopProgram program(singleInstance, std::vector<std::string>(argv + 1, argv + argc));
    return QApplication::exec();
}
