#pragma once
// What the person is told when a drop has ended: how many files were
// encrypted and decrypted and where they went, what was left out and why,
// and, when an error ended the drop, which file failed and that the rest was
// not processed. The desktop shows it as a notification; the texts are here,
// in one place.

#include <cstddef>
#include <string>
#include <vector>

#include "app/pipeline.h"

namespace qm {

// How a drop went.
struct DropOutcome {
    std::vector<FileResult> results = {};  // the files that ended, in order
    std::string failedPath = {};      // the file an error ended the drop at; empty: none
    std::string error = {};           // that error's message
    std::size_t notReached = 0;       // files after the one that failed or was cancelled
    // "Delete the original" was on: each finished file's original is gone
    // (encrypting) or in the trash (decrypting).
    bool originalsDeleted = false;
};

struct DropReport {
    std::string summary;  // one line
    std::string body;     // lines joined by "\n"
    bool problem = false; // something was left out, failed or not reached
    // Stays on the screen until dismissed: a file of the person's went to
    // the trash for a result that did not finish, so data may be lost when
    // the trash is emptied. The other problems time out like any notice.
    bool urgent = false;
    // The drop's log can be shown ("Details").
    bool hasLog = false;
};

DropReport describeDrop(const DropOutcome& drop);

// A drop that waits for the work before it: said at once, so that nobody
// drops the files again.
DropReport describeQueued(std::size_t files);

// An error message with what it means for the person: "Invalid file format"
// of a decryption gains a line with the likely causes and that nothing was
// changed. Other messages stay as they are.
std::string explainError(const std::string& message, bool decrypting);

// The line that says the rest of a drop was skipped ("" for none).
std::string restSkipped(std::size_t notReached);

}  // namespace qm
