// quillmark: the desktop program. One copy runs per user; a later start
// hands the file it names to that copy and ends.

#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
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
#include "shell/text.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/translations.h"
#include "shell/ui/visible_focus_style.h"

using namespace qm;
using namespace qm::window_text;

namespace {

// A mistyped option: said on stderr with a hint, and exit status 2, as
// command-line tools do.
constexpr int kUsageStatus = 2;
constexpr const char* kUnknownOption = "unknown option '";
constexpr const char* kNeedsValue = "a value must follow '";
constexpr const char* kTryHelp = "Try 'quillmark --help' for more information.\n";
// Ends the options: a file whose name starts with "-" follows it.
constexpr const char* kEndOfOptions = "--";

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
            // A token the session gave this start (Wayland's activation)
            // lets the first copy be brought forward: it goes along.
            std::string request = kShowDropTargetRequest;
            if (const char* token = std::getenv(kActivationTokenVariable); token && *token)
                request += std::string("\n") + token;
            guard.handOver(request);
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

// Qt's own options, which QApplication takes out of argv; each may be
// written with one dash or two. True in `takesValue` when the next argument
// is its value ("-platform offscreen"); "-style=fusion" carries its own.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},    {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"session", true},         {"display", true},
    {"geometry", true},  {"style", true},              {"stylesheet", true},
    {"reverse", false},  {"widgetcount", false},       {"qmljsdebugger", false},
    {"nograb", false},   {"dograb", false},            {"sync", false},
};

const QtOption* qtOption(const std::string& arg) {
    std::string name = arg.substr(arg.rfind("--", 0) == 0 ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool ownValue = equals != std::string::npos;
    if (ownValue) name.resize(equals);
    for (const QtOption& o : kQtOptions)
        if (name == o.name && (!ownValue || o.takesValue || name == "qmljsdebugger")) return &o;
    return nullptr;
}

// What a start was asked to do, its options sorted out.
struct CommandLine {
    std::vector<std::string> qtArguments;  // for QApplication, after the program's name
    std::vector<std::string> arguments;    // for the program: "/minimized" and FILE
    std::optional<std::vector<std::string>> drop;  // --drop or --drop-uris and what follows
};

int usageError(const std::string& what) {
    std::cerr << kRemark << what << "\n" << kTryHelp;
    return kUsageStatus;
}

// -1 and `line` filled in when the program is to run; else the exit status
// of an answered --help or --version, or of a usage error. Answered before
// the lock and before Qt, so this works without a display and never hands a
// mistyped option to a running copy as a file name.
int readCommandLine(int argc, char** argv, CommandLine& line) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == kDropOption || a == kDropUrisOption) {  // every argument after it is a file
            line.drop = std::vector<std::string>(argv + i, argv + argc);
            break;
        }
        if (a == kEndOfOptions) {
            files.insert(files.end(), argv + i + 1, argv + argc);
            break;
        }
        if (a == "-h" || a == "--help") {
            std::cout << kHelp;
            return EXIT_SUCCESS;
        }
        if (a == "-V" || a == "--version") {
            std::cout << kVersion << QM_VERSION << "\n";
            return EXIT_SUCCESS;
        }
        if (sameText(a, kMinimizedSwitch)) {
            line.arguments.push_back(a);
        } else if (a.size() > 1 && a[0] == '-') {
            const QtOption* qt = qtOption(a);
            if (!qt) return usageError(kUnknownOption + a + "'");
            line.qtArguments.push_back(a);
            if (qt->takesValue && a.find('=') == std::string::npos) {
                if (i + 1 >= argc) return usageError(kNeedsValue + a + "'");
                line.qtArguments.push_back(argv[++i]);
            }
        } else {
            files.push_back(a);
        }
    }
    for (std::string& file : files) {
        // A file named like the tray's switch would be taken for it.
        if (sameText(file, kMinimizedSwitch)) file.insert(0, "/.");
        line.arguments.push_back(file);
    }
    return -1;
}

std::vector<std::string> commandLineFiles(const std::vector<std::string>& args) {
    std::optional<std::string> file = StartupSequence::commandLineFile(args);
    if (!file) return {};
    std::error_code ec;
    auto absolute = std::filesystem::absolute(*file, ec);
    return {ec ? *file : absolute.string()};
}

}  // namespace

int main(int argc, char** argv) {
    if (!openClosedStandardDescriptors()) return EXIT_FAILURE;
    disableCoreDumps();
    CommandLine line;
    if (const int status = readCommandLine(argc, argv, line); status >= 0) return status;
    std::error_code ec;
    const std::optional<DropRequest> drop =
        line.drop ? dropRequest(*line.drop, std::filesystem::current_path(ec).string())
                  : std::nullopt;
    if (drop)
        for (const auto& uri : drop->refused) std::cerr << kRemark << kNotLocal << uri << "\n";
    SingleInstance singleInstance(kInstanceName);
    if (!becomeFirstCopy(singleInstance, drop ? drop->files : commandLineFiles(line.arguments)))
        return EXIT_SUCCESS;

    const std::string platform = chooseQtPlatform(currentSessionEnvironment());
    if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 0);

    // Qt sees its own options alone: files and the program's switches are
    // no business of its.
    std::vector<char*> qtArgv = {argv[0]};
    for (std::string& a : line.qtArguments) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgv.size()) - 1;
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("quillmark"));
    // No application display name: the desktop would append it to every
    // window's title, cutting the small dialogs' own titles short.
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillmark"));
    QApplication::setQuitOnLastWindowClosed(false);
    installTranslations();
    // Keyboard focus that shows, in every window.
    QApplication::setStyle(new VisibleFocusStyle);
    initDesktopResources();
    QApplication::setWindowIcon(applicationIcon());

    DesktopProgram program(singleInstance, drop ? std::vector<std::string>{} : line.arguments);
    if (drop) program.dropFiles(drop->files);
    return QApplication::exec();
}
