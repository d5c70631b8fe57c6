#include "app/drop_report.h"

#include <algorithm>

#include "cipher/block_file.h"
#include "shell/paths.h"

namespace qm {

namespace {

// The texts of the report.
constexpr char kEncrypted[] = "encrypted";
constexpr char kDecrypted[] = "decrypted";
constexpr char kNothingDone[] = "No file encrypted or decrypted";
constexpr char kCouldNotEncrypt[] = "Could not encrypt ";
constexpr char kCouldNotDecrypt[] = "Could not decrypt ";
constexpr char kCancelledAt[] = "Cancelled at ";
constexpr char kSavedIn[] = "Saved in ";
constexpr char kLeftOut[] = "Left out, not a regular file: ";
constexpr char kNotFinished[] = "Not finished: ";
constexpr char kAndMore[] = "… and %zu more";
constexpr char kRestSkipped[] = "The rest of the drop was skipped (%zu %s).";
constexpr char kReplaced[] = "An older file went to the trash: ";
constexpr char kRestoreHint[] = "Restore it from the trash to get it back.";
constexpr char kRestoreHintMany[] = "Restore them from the trash to get them back.";
constexpr char kQueued[] = "%zu %s queued";
constexpr char kQueuedBehindWork[] = "They will be processed when the work before them has finished.";
constexpr char kInvalidFormatExplained[] =
    "A passphrase of one of the encryption methods may be wrong, or the file may be damaged "
    "or truncated. Nothing was changed.";
// Problems listed one by one before the rest is counted.
constexpr std::size_t kListed = 5;

std::string files(std::size_t n) { return n == 1 ? "file" : "files"; }

std::string format(const char* pattern, std::size_t n, const std::string& word = {}) {
    std::string out = pattern;
    out.replace(out.find("%zu"), 3, std::to_string(n));
    if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, word);
    return out;
}

}  // namespace

std::string restSkipped(std::size_t notReached) {
    if (notReached == 0) return {};
    return format(kRestSkipped, notReached, files(notReached));
}

std::string explainError(const std::string& message, bool decrypting) {
    if (!decrypting || message != cipher::kInvalidFileFormat) return message;
    // The program's messages break their lines with "\n\r".
    return message + "\n\r" + kInvalidFormatExplained;
}

DropReport describeQueued(std::size_t files_) {
    return {format(kQueued, files_, files(files_)), kQueuedBehindWork, false};
}

DropReport describeDrop(const DropOutcome& drop) {
    DropReport report;
    std::size_t encrypted = 0, decrypted = 0;
    std::vector<std::string> folders, problems, replaced;
    std::size_t notReached = drop.notReached;
    std::string cancelledAt;
    for (const FileResult& r : drop.results) {
        switch (r.outcome) {
            case FileOutcome::Done:
                ++(isLokPath(r.path) ? decrypted : encrypted);
                replaced.insert(replaced.end(), r.replaced.begin(), r.replaced.end());
                for (const auto& written : r.written)
                    if (const std::string f = folderOf(written);
                        std::find(folders.begin(), folders.end(), f) == folders.end())
                        folders.push_back(f);
                break;
            case FileOutcome::Skipped:
                problems.push_back(kLeftOut + r.path);
                break;
            case FileOutcome::Failed:
                replaced.insert(replaced.end(), r.replaced.begin(), r.replaced.end());
                problems.push_back(kNotFinished + r.path + (r.message.empty() ? "" : ": ") +
                                   r.message);
                break;
            case FileOutcome::Cancelled:
                cancelledAt = r.path;
                break;
        }
    }

    if (!drop.failedPath.empty()) {
        report.summary = (isLokPath(drop.failedPath) ? kCouldNotDecrypt : kCouldNotEncrypt) +
                         fileNameOf(drop.failedPath);
    } else if (!cancelledAt.empty()) {
        report.summary = kCancelledAt + fileNameOf(cancelledAt);
    } else if (encrypted + decrypted == 0) {
        report.summary = kNothingDone;
    }
    std::string counts;
    if (encrypted) counts = std::to_string(encrypted) + " " + files(encrypted) + " " + kEncrypted;
    if (decrypted)
        counts += (counts.empty() ? "" : ", ") + std::to_string(decrypted) + " " +
                  files(decrypted) + " " + kDecrypted;

    std::vector<std::string> lines;
    if (report.summary.empty()) {
        report.summary = counts;
    } else if (!counts.empty()) {
        lines.push_back(counts + ".");
    }
    if (!folders.empty()) {
        std::string saved = kSavedIn;
        for (std::size_t i = 0; i < folders.size(); ++i) saved += (i ? ", " : "") + folders[i];
        lines.push_back(saved);
    }
    if (!drop.failedPath.empty()) {
        // The error's first line; the rest explains, and belongs in the message box.
        lines.push_back(drop.failedPath + ": " + drop.error.substr(0, drop.error.find('\n')));
    }
    // A name that was taken is said: the file that held it is in the trash.
    for (std::size_t i = 0; i < replaced.size() && i < kListed; ++i)
        lines.push_back(kReplaced + replaced[i]);
    if (replaced.size() > kListed) lines.push_back(format(kAndMore, replaced.size() - kListed));
    if (!replaced.empty()) lines.push_back(replaced.size() == 1 ? kRestoreHint : kRestoreHintMany);
    for (std::size_t i = 0; i < problems.size() && i < kListed; ++i) lines.push_back(problems[i]);
    if (problems.size() > kListed) lines.push_back(format(kAndMore, problems.size() - kListed));
    if (const std::string rest = restSkipped(notReached); !rest.empty()) lines.push_back(rest);

    for (std::size_t i = 0; i < lines.size(); ++i) report.body += (i ? "\n" : "") + lines[i];
    // A cancel was the person's own doing.
    report.problem = !drop.failedPath.empty() || !problems.empty();
    return report;
}

}  // namespace qm
