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

#include "app/startup.h"
#include "app/ui/application.h"
#include "app/ui/main_window.h"
#include "app/ui/platform.h"
#include "shell/single_instance.h"
#include "shell/ui/desktop_resources.h"

namespace {

// False when this start should end: another copy runs (and has the file, if
// any), or the lock cannot be had at all.
bool BecomeFirstCopy(TacOnlyOne& guard, const std::vector<std::string>& args) {
    std::optional<std::string> file = TStartup::CommandLineFile(args);
    if (file) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(*file, ec);
        if (!ec) file = absolute.string();
    }
    // The other copy may be on its way out; then the lock soon is ours.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        if (guard.Acquire()) {
            if (guard.Listen() < 0)
                std::cerr << "quillmark: later starts cannot hand files over: "
                          << guard.LastError() << "\n";
            return true;
        }
        if (!guard.AnotherCopyRuns()) {
            std::cerr << "quillmark: " << guard.LastError() << "\n";
            return false;
        }
        if (!file) return false;  // nothing to hand over: leave the first copy alone
        if (guard.HandOver(*file)) return false;
        if (std::chrono::steady_clock::now() > giveUp) {
            std::cerr << "quillmark: the running copy did not take " << *file << "\n";
            std::exit(EXIT_FAILURE);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    TacOnlyOne acOnlyOne1(kApplicationTitle);
    if (!BecomeFirstCopy(acOnlyOne1, std::vector<std::string>(argv + 1, argv + argc)))
        return EXIT_SUCCESS;

    const std::string platform = ChooseQtPlatform(CurrentSessionEnvironment());
    if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 0);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillmark"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillmark"));
    QApplication::setQuitOnLastWindowClosed(false);
    InitDesktopResources();
    QApplication::setWindowIcon(ApplicationIcon());

    // Qt has taken its own options (-platform, -display, ...) out of argv.
    TQuillmarkApplication program(acOnlyOne1, std::vector<std::string>(argv + 1, argv + argc));
    return QApplication::exec();
}
