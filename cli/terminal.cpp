#include "cli/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "cli/texts.h"

namespace qm {

namespace {

// State the signal handler may touch.
volatile sig_atomic_t g_ttyFd = -1;
struct termios g_ttySaved;

void onSignal(int sig) {
    if (g_ttyFd >= 0) ::tcsetattr(g_ttyFd, TCSAFLUSH, &g_ttySaved);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::atomic<bool> g_cancel{false};
volatile sig_atomic_t g_cancelSignal = 0;
void (*g_onCancel)() = nullptr;

void onCancelSignal(int sig) {
    g_cancelSignal = sig;
    g_cancel.store(true);
    if (g_onCancel) g_onCancel();
    if (g_ttyFd >= 0) ::tcsetattr(g_ttyFd, TCSAFLUSH, &g_ttySaved);
}

void writeAll(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Installs `sa` for each stop signal the caller did not ignore: nohup ignores
// SIGHUP, a shell's background job SIGINT, and so must lok. What was ignored
// is seen once, at the first call, before lok installs anything.
void handleStopSignals(const struct sigaction& sa) {
    static const auto ignored = [] {
        std::array<bool, std::size(kStopSignals)> was{};
        for (std::size_t i = 0; i < was.size(); ++i) {
            struct sigaction old {};
            was[i] = ::sigaction(kStopSignals[i], nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
        }
        return was;
    }();
    for (std::size_t i = 0; i < ignored.size(); ++i)
        if (!ignored[i]) ::sigaction(kStopSignals[i], &sa, nullptr);
}

}  // namespace

void installSignalCleanup() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    handleStopSignals(sa);
}

CancelOnSignal::CancelOnSignal(void (*onSignal)()) {
    g_onCancel = onSignal;
    struct sigaction sa {};
    sa.sa_handler = onCancelSignal;
    sa.sa_flags = SA_RESETHAND;  // a second signal ends lok
    sigemptyset(&sa.sa_mask);
    handleStopSignals(sa);
}

CancelOnSignal::~CancelOnSignal() {
    installSignalCleanup();
    g_onCancel = nullptr;
}

const std::atomic<bool>& CancelOnSignal::flag() const { return g_cancel; }

int CancelOnSignal::signal() const { return g_cancelSignal; }

std::string askPassphrase(const std::string& prompt) {
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw std::runtime_error(lok_text::kNoTerminal);
    // Echo goes off before the prompt shows, so nothing typed after it is lost.
    struct termios saved {};
    const bool isTty = ::tcgetattr(fd, &saved) == 0;
    if (isTty) {
        struct termios quiet = saved;
        quiet.c_lflag &= tcflag_t(~(ECHO | ECHONL));
        g_ttySaved = saved;
        g_ttyFd = fd;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    writeAll(fd, prompt);
    std::string line;
    char c;
    bool gotNewline = false;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (c == '\n') {
            gotNewline = true;
            break;
        }
        line += c;
    }
    if (isTty) {
        ::tcsetattr(fd, TCSADRAIN, &saved);
        g_ttyFd = -1;
    }
    writeAll(fd, "\n");
    ::close(fd);
    if (!gotNewline && line.empty()) throw std::runtime_error(lok_text::kNoPassphrase);
    return line;
}

void note(const std::string& text) { std::fprintf(stderr, lok_text::kNote, text.c_str()); }

ProgressLine::ProgressLine(std::string label)
    : label_(std::move(label)), enabled_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
    if (enabled_ && shown_ >= 0) std::fprintf(stderr, "\r\033[K");
}

void ProgressLine::update(std::uint64_t done, std::uint64_t total) {
    if (!enabled_) return;
    const int pct = total == 0 ? 100 : int(done * 100 / total);
    if (pct == shown_) return;
    shown_ = pct;
    std::fprintf(stderr, "\r%s %3d%%", label_.c_str(), pct);
    std::fflush(stderr);
}

void ProgressLine::update(std::uint64_t done) {
    if (!enabled_) return;
    const int mib = int(std::min<std::uint64_t>(done >> 20, INT_MAX));
    if (mib == shown_) return;
    shown_ = mib;
    std::fprintf(stderr, "\r%s %d MiB", label_.c_str(), mib);
    std::fflush(stderr);
}

}  // namespace qm
