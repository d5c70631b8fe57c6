#include "app/drop_report.h"

#include <algorithm>

#include "cipher/block_file.h"
#include "shell/paths.h"
#include "shell/translation.h"

namespace qm {

namespace {

// The texts of the report, in the reader's language. A count picks the
// singular or the plural pattern as English does.
//: The summary of a drop; %1 is a number.
constexpr char kEncryptedOne[] = QT_TRANSLATE_NOOP("Quillmark", "%1 file encrypted");
//: The summary of a drop; %1 is a number.
constexpr char kEncryptedMany[] = QT_TRANSLATE_NOOP("Quillmark", "%1 files encrypted");
//: The summary of a drop; %1 is a number.
constexpr char kDecryptedOne[] = QT_TRANSLATE_NOOP("Quillmark", "%1 file decrypted");
//: The summary of a drop; %1 is a number.
constexpr char kDecryptedMany[] = QT_TRANSLATE_NOOP("Quillmark", "%1 files decrypted");
//: Both counts of a drop: %1 "... files encrypted", %2 "... files decrypted".
constexpr char kBothCounts[] = QT_TRANSLATE_NOOP("Quillmark", "%1, %2");
//: The counts of a drop as a line under another summary; %1 is the counts.
constexpr char kCountsLine[] = QT_TRANSLATE_NOOP("Quillmark", "%1.");
constexpr char kNothingDone[] = QT_TRANSLATE_NOOP("Quillmark", "No file encrypted or decrypted");
//: %1 is a file's name.
constexpr char kCouldNotEncrypt[] = QT_TRANSLATE_NOOP("Quillmark", "Could not encrypt %1");
//: %1 is a file's name.
constexpr char kCouldNotDecrypt[] = QT_TRANSLATE_NOOP("Quillmark", "Could not decrypt %1");
//: %1 is a file's name.
constexpr char kCancelledAt[] = QT_TRANSLATE_NOOP("Quillmark", "Cancelled at %1");
//: %1 is a list of folders, joined by ", ".
constexpr char kSavedIn[] = QT_TRANSLATE_NOOP("Quillmark", "Saved in %1");
//: Joins the folders of "Saved in %1".
constexpr char kListSeparator[] = QT_TRANSLATE_NOOP("Quillmark", ", ");
//: %1 is a file's path.
constexpr char kLeftOut[] = QT_TRANSLATE_NOOP("Quillmark", "Left out, not a regular file: %1");
//: %1 is a file's path.
constexpr char kNotFinished[] = QT_TRANSLATE_NOOP("Quillmark", "Not finished: %1");
//: %1 is a file's path, %2 why it was not finished.
constexpr char kNotFinishedBecause[] = QT_TRANSLATE_NOOP("Quillmark", "Not finished: %1: %2");
//: %1 is the path of the file an error ended the drop at, %2 the error.
constexpr char kFailedAt[] = QT_TRANSLATE_NOOP("Quillmark", "%1: %2");
//: After a list of five; %1 is how many more there are.
constexpr char kAndMore[] = QT_TRANSLATE_NOOP("Quillmark", "… and %1 more");
//: %1 is a number.
constexpr char kRestSkippedOne[] =
    QT_TRANSLATE_NOOP("Quillmark", "The rest of the drop was skipped (%1 file).");
//: %1 is a number.
constexpr char kRestSkippedMany[] =
    QT_TRANSLATE_NOOP("Quillmark", "The rest of the drop was skipped (%1 files).");
//: %1 is a file's path: a result took its name, newer or older.
constexpr char kReplaced[] =
    QT_TRANSLATE_NOOP("Quillmark", "The file that had the name %1 went to the trash.");
//: %1 is a number; the paths follow, one a line.
constexpr char kReplacedMany[] = QT_TRANSLATE_NOOP(
    "Quillmark", "%1 files that had the results' names went to the trash:");
//: With "delete the original" on, after encrypting.
constexpr char kOriginalDeletedOne[] = QT_TRANSLATE_NOOP("Quillmark", "The original was deleted.");
//: With "delete the original" on, after encrypting; %1 is a number.
constexpr char kOriginalDeletedMany[] =
    QT_TRANSLATE_NOOP("Quillmark", "The %1 originals were deleted.");
//: With "delete the original" on, after decrypting.
constexpr char kOriginalTrashedOne[] =
    QT_TRANSLATE_NOOP("Quillmark", "The encrypted file went to the trash.");
//: With "delete the original" on, after decrypting; %1 is a number.
constexpr char kOriginalTrashedMany[] =
    QT_TRANSLATE_NOOP("Quillmark", "The %1 encrypted files went to the trash.");
constexpr char kRestoreHint[] =
    QT_TRANSLATE_NOOP("Quillmark", "Restore it from the trash to get it back.");
constexpr char kRestoreHintMany[] =
    QT_TRANSLATE_NOOP("Quillmark", "Restore them from the trash to get them back.");
//: A notification's summary; %1 is a number.
constexpr char kQueuedOne[] = QT_TRANSLATE_NOOP("Quillmark", "%1 file queued");
//: A notification's summary; %1 is a number.
constexpr char kQueuedMany[] = QT_TRANSLATE_NOOP("Quillmark", "%1 files queued");
constexpr char kQueuedBehindWork[] = QT_TRANSLATE_NOOP(
    "Quillmark", "They will be processed when the work before them has finished.");
constexpr char kInvalidFormatExplained[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "A passphrase of one of the encryption methods may be wrong, or the file may be damaged "
    "or truncated. Nothing was changed.");
// Problems listed one by one before the rest is counted.
constexpr std::size_t kListed = 5;

// The pattern for one thing or for several, filled with the number.
std::string counted(std::size_t n, const char* one, const char* many) {
    return withArgs(translated(n == 1 ? one : many), {std::to_string(n)});
}

// A message as the person reads it: the cipher's own message comes in
// English, as lok prints it.
std::string shownError(const std::string& message) {
    return message == cipher::kInvalidFileFormat ? translated(cipher::kInvalidFileFormat) : message;
}

}  // namespace

std::string restSkipped(std::size_t notReached) {
    if (notReached == 0) return {};
    return counted(notReached, kRestSkippedOne, kRestSkippedMany);
}

std::string explainError(const std::string& message, bool decrypting) {
    if (!decrypting || message != cipher::kInvalidFileFormat) return shownError(message);
    // The program's messages break their lines with "\n\r".
    return shownError(message) + "\n\r" + translated(kInvalidFormatExplained);
}

DropReport describeQueued(std::size_t files_) {
    return {counted(files_, kQueuedOne, kQueuedMany), translated(kQueuedBehindWork), false};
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
                problems.push_back(withArgs(translated(kLeftOut), {r.path}));
                break;
            case FileOutcome::Failed:
                replaced.insert(replaced.end(), r.replaced.begin(), r.replaced.end());
                if (!r.replaced.empty()) report.urgent = true;
                problems.push_back(
                    r.message.empty()
                        ? withArgs(translated(kNotFinished), {r.path})
                        : withArgs(translated(kNotFinishedBecause), {r.path, shownError(r.message)}));
                break;
            case FileOutcome::Cancelled:
                cancelledAt = r.path;
                break;
        }
    }

    if (!drop.failedPath.empty()) {
        report.summary =
            withArgs(translated(isLokPath(drop.failedPath) ? kCouldNotDecrypt : kCouldNotEncrypt),
                     {fileNameOf(drop.failedPath)});
    } else if (!cancelledAt.empty()) {
        report.summary = withArgs(translated(kCancelledAt), {fileNameOf(cancelledAt)});
    } else if (encrypted + decrypted == 0) {
        report.summary = translated(kNothingDone);
    }
    std::string counts;
    const std::string encryptedCount = encrypted ? counted(encrypted, kEncryptedOne, kEncryptedMany) : "";
    const std::string decryptedCount = decrypted ? counted(decrypted, kDecryptedOne, kDecryptedMany) : "";
    if (encrypted && decrypted)
        counts = withArgs(translated(kBothCounts), {encryptedCount, decryptedCount});
    else
        counts = encryptedCount + decryptedCount;

    std::vector<std::string> lines;
    if (report.summary.empty()) {
        report.summary = counts;
    } else if (!counts.empty()) {
        lines.push_back(withArgs(translated(kCountsLine), {counts}));
    }
    if (!folders.empty()) {
        const std::string separator = translated(kListSeparator);
        std::string saved;
        for (std::size_t i = 0; i < folders.size(); ++i) saved += (i ? separator : "") + folders[i];
        lines.push_back(withArgs(translated(kSavedIn), {saved}));
    }
    if (!drop.failedPath.empty()) {
        // The error's first line; the rest explains, and belongs in the message box.
        const std::string error = shownError(drop.error);
        lines.push_back(
            withArgs(translated(kFailedAt), {drop.failedPath, error.substr(0, error.find('\n'))}));
    }
    // Where the originals went: a file finished with "delete the original"
    // on was deleted (encrypting) or moved to the trash (decrypting).
    if (drop.originalsDeleted) {
        if (encrypted)
            lines.push_back(encrypted == 1 ? translated(kOriginalDeletedOne)
                                           : withArgs(translated(kOriginalDeletedMany),
                                                      {std::to_string(encrypted)}));
        if (decrypted)
            lines.push_back(decrypted == 1 ? translated(kOriginalTrashedOne)
                                           : withArgs(translated(kOriginalTrashedMany),
                                                      {std::to_string(decrypted)}));
    }
    // A name that was taken is said: the file that held it is in the trash.
    if (replaced.size() == 1)
        lines.push_back(withArgs(translated(kReplaced), {replaced[0]}));
    else if (!replaced.empty())
        lines.push_back(withArgs(translated(kReplacedMany), {std::to_string(replaced.size())}));
    for (std::size_t i = 0; replaced.size() > 1 && i < replaced.size() && i < kListed; ++i)
        lines.push_back(replaced[i]);
    if (replaced.size() > kListed)
        lines.push_back(withArgs(translated(kAndMore), {std::to_string(replaced.size() - kListed)}));
    if (!replaced.empty())
        lines.push_back(translated(replaced.size() == 1 ? kRestoreHint : kRestoreHintMany));
    for (std::size_t i = 0; i < problems.size() && i < kListed; ++i) lines.push_back(problems[i]);
    if (problems.size() > kListed)
        lines.push_back(withArgs(translated(kAndMore), {std::to_string(problems.size() - kListed)}));
    if (const std::string rest = restSkipped(notReached); !rest.empty()) lines.push_back(rest);

    for (std::size_t i = 0; i < lines.size(); ++i) report.body += (i ? "\n" : "") + lines[i];
    // A cancel was the person's own doing.
    report.problem = !drop.failedPath.empty() || !problems.empty();
    return report;
}

}  // namespace qm
