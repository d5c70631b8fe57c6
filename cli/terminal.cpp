/*
 * Handles lok's signals, terminal input and stderr output. The signal handlers and askPassphrase
 * share g_ttyFd and g_ttySaved, so a stop signal while a passphrase is typed with echo off puts
 * the saved settings back. installSignalCleanup makes a stop signal restore the terminal and end
 * lok; a live CancelOnSignal swaps in a handler that only sets g_cancel and calls its function,
 * and its destructor installs the clean-up again. note and ProgressLine stay silent after
 * setQuiet(true), and ProgressLine redraws on SIGWINCH.
 */
#include "cli/terminal.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "cipher/block_file.h"
#include "cipher/cipher_error.h"
#include "cipher/codepage.h"
#include "cli/texts.h"

namespace qm {

namespace {

// State the signal handler may touch.
volatile sig_atomic_t g_ttyFd = -1;
// Written before g_ttyFd is set, so a handler that sees g_ttyFd >= 0 finds the settings to
// restore.
struct termios g_ttySaved;

// Restores the terminal, then puts back the default action and raises the signal again, so lok
// ends by that signal and its parent sees it.
void onSignal(int sig) {
    if (g_ttyFd >= 0) ::tcsetattr(g_ttyFd, TCSAFLUSH, &g_ttySaved);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::atomic<bool> g_cancel{false};
volatile sig_atomic_t g_cancelSignal = 0;
void (*g_onCancel)() = nullptr;

// Returns instead of ending lok, so the work can see the flag and stop; SA_RESETHAND has already
// put back the default action for a second signal.
void onCancelSignal(int sig) {
    g_cancelSignal = sig;
    g_cancel.store(true);
    if (g_onCancel) g_onCancel();
    if (g_ttyFd >= 0) ::tcsetattr(g_ttyFd, TCSAFLUSH, &g_ttySaved);
}

// Continues after short writes and EINTR; on another error or a zero-byte write it gives up
// without a report.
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

// The function is set before the handler is installed, so a signal that comes at once finds it.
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
    // The controlling terminal itself, so the prompt works when standard input and output are
    // redirected.
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw std::runtime_error(lok_text::kNoTerminal);
    // Echo goes off before the prompt shows, so nothing typed after it is lost.
    struct termios saved {};
    const bool isTty = ::tcgetattr(fd, &saved) == 0;
    if (isTty) {
        struct termios quiet = saved;
        // ECHONL goes too, so Enter echoes nothing; the line break is written below once reading
        // ends.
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
        // One byte at a time, so nothing past the newline is taken from the terminal.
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
    // Only end of input with nothing typed is an error; an empty line returns "", and "key" at end
    // of input without Enter returns "key".
    if (!gotNewline && line.empty()) throw std::runtime_error(lok_text::kNoPassphrase);
    return line;
}

namespace {

bool g_quiet = false;
volatile sig_atomic_t g_resized = 0;

void onResize(int) { g_resized = 1; }

int terminalColumns() {
    struct winsize ws {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
    return 80;
}

}  // namespace

void setQuiet(bool quiet) { g_quiet = quiet; }
bool quiet() { return g_quiet; }

// ASCII controls become C escapes or \xHH, so ESC then "[2J" shows as "\x1b[2J"; a backslash is
// doubled so those escapes stay unambiguous.
std::string escapeControls(std::string_view text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto hex = [&](unsigned char c) {
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // Valid UTF-8 shows as it is, but for the C1 controls (a terminal
            // may take U+009B as the start of a command); other bytes as codes.
            char32_t code = 0;
            const std::size_t n = cipher::utf8Sequence(text, i, code);
            // U+009B, bytes C2 9B, has code 0x9B below 0xA0 and shows as \xc2\x9b; a lone 0xFF
            // gives length 0 and shows as \xff with one step forward; é, bytes C3 A9, is code 0xE9
            // and stays.
            if (n == 0 || code < 0xA0) {
                for (std::size_t k = 0; k < std::max<std::size_t>(n, 1); ++k)
                    hex(static_cast<unsigned char>(text[i + k]));
                i += std::max<std::size_t>(n, 1);
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '\\': out += "\\\\"; continue;
            case '\a': out += "\\a"; continue;
            case '\b': out += "\\b"; continue;
            case '\t': out += "\\t"; continue;
            case '\n': out += "\\n"; continue;
            case '\v': out += "\\v"; continue;
            case '\f': out += "\\f"; continue;
            case '\r': out += "\\r"; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F)
            hex(c);
        else
            out += char(c);
    }
    return out;
}

void note(const std::string& text) {
    if (!g_quiet) std::fprintf(stderr, lok_text::kNote, escapeControls(text).c_str());
}

bool isInvalidFormat(const std::exception& e) {
    // Both the type and the exact text must match; another CipherError, or a std::runtime_error
    // with the same text, does not.
    return dynamic_cast<const cipher::CipherError*>(&e) &&
           std::strcmp(e.what(), cipher::kInvalidFileFormat) == 0;
}

ProgressLine::ProgressLine(std::string label)
    : label_(std::move(label)), enabled_(!g_quiet && ::isatty(STDERR_FILENO) == 1) {
    if (!enabled_) return;
    columns_ = terminalColumns();
    g_resized = 0;
    // A resize is noticed at the next figure: the line then fits again.
    struct sigaction sa {};
    sa.sa_handler = onResize;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGWINCH, &sa, &oldResize_);
}

ProgressLine::~ProgressLine() {
    if (!enabled_) return;
    ::sigaction(SIGWINCH, &oldResize_, nullptr);
    if (shown_ >= 0) std::fprintf(stderr, "\r\033[K");
}

void ProgressLine::update(std::uint64_t done, std::uint64_t total) {
    if (!enabled_) return;
    // A total of 0 counts as done; 512 of 2048 gives 25, and the figure is a space then 25 in a
    // three-wide field and "%".
    const int pct = total == 0 ? 100 : int(done * 100 / total);
    char figure[16];
    std::snprintf(figure, sizeof figure, " %3d%%", pct);
    draw(pct, figure);
}

void ProgressLine::update(std::uint64_t done) {
    if (!enabled_) return;
    // Whole MiB by a 20-bit shift, capped at INT_MAX to fit the int: 3145728 bytes give " 3 MiB".
    const int mib = int(std::min<std::uint64_t>(done >> 20, INT_MAX));
    draw(mib, ' ' + std::to_string(mib) + " MiB");
}

void ProgressLine::draw(int value, const std::string& figure) {
    const bool resized = g_resized != 0;
    // Redrawn only when the value changes or after a resize, so many updates within one percent
    // write once.
    if (value == shown_ && !resized) return;
    if (resized) {
        g_resized = 0;
        columns_ = terminalColumns();
    }
    shown_ = value;
    // Never the last column: a terminal that wraps there would start a new
    // line at every figure.
    const std::size_t room = std::size_t(std::max(columns_ - 1, 0));
    std::string line = label_ + figure;
    if (line.size() > room) {
        static const std::string kCut = "...";
        // With 20 columns room is 19; label "encrypting archive.tar" (22 bytes) plus the five-byte
        // "  42%" is 27, and as 19 >= 5 + 3 + 1 the label is cut to 11 bytes, then "..." and the
        // figure. With less room only the figure shows, without its leading space, cut to fit.
        if (room >= figure.size() + kCut.size() + 1)
            line = label_.substr(0, room - figure.size() - kCut.size()) + kCut + figure;
        else
            line = figure.substr(1, room);
    }
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
}

}  // namespace qm
