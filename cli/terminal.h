#pragma once
// lok's conversation with the person at the terminal, and clean-up when a
// signal ends it early.

#include <signal.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace qm {

// Reads one line from the controlling terminal with echo off. Throws
// std::runtime_error when there is no terminal.
std::string askPassphrase(const std::string& prompt);

// -q: no progress line and no remarks; errors are still printed.
void setQuiet(bool quiet);
bool quiet();

// `text` with what a terminal would act on made visible, so that a file
// name cannot end a line or send the terminal a command: a backslash as
// \\, control characters as \n, \t, \x1b and the like, bytes that are not
// UTF-8 and the C1 controls as \xHH. Every message lok prints goes through it.
std::string escapeControls(std::string_view text);

// A remark on stderr ("lok: ..."), for things that are not errors.
void note(const std::string& text);

// Whether `e` is the cipher's "Invalid file format", which lok follows with
// what it can mean (lok_text::kInvalidFormatMeans).
bool isInvalidFormat(const std::exception& e);

// Progress of a long operation on stderr, only when stderr is a terminal
// and lok is not quiet. The line fits the terminal's width, the label cut
// short where it must, and is drawn again to fit after a resize (SIGWINCH).
class ProgressLine {
public:
    explicit ProgressLine(std::string label);
    ~ProgressLine();  // clears the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    void update(std::uint64_t done, std::uint64_t total);
    // For input of unknown size: the amount done so far.
    void update(std::uint64_t done);

private:
    void draw(int value, const std::string& figure);

    std::string label_;
    bool enabled_;
    int shown_ = -1;
    int columns_ = 80;
    struct sigaction oldResize_ {};
};

// While alive, SIGINT, SIGTERM and SIGHUP do not end lok but ask the work in
// progress to stop: flag() turns true and `onSignal` (which must be safe in a
// signal handler) runs. A second signal ends lok at once. A signal that lok's
// caller ignored (nohup, a background job) stays ignored, here and in
// installSignalCleanup.
class CancelOnSignal {
public:
    explicit CancelOnSignal(void (*onSignal)() = nullptr);
    ~CancelOnSignal();  // back to the clean-up on a signal
    CancelOnSignal(const CancelOnSignal&) = delete;
    CancelOnSignal& operator=(const CancelOnSignal&) = delete;

    const std::atomic<bool>& flag() const;
    // The signal that came, 0 when none did.
    int signal() const;
};

// SIGINT, SIGTERM or SIGHUP give the terminal its echo back, then end lok.
void installSignalCleanup();

}  // namespace qm
