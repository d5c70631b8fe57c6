#include "app/file_admin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>

#include "app/drop_report.h"
#include "app/record.h"
#include "shell/record_attribute.h"
#include "shell/folders.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/text.h"
#include "shell/translation.h"

namespace qm {

namespace {

//: A message box's title.
constexpr char kErrorTitle[] = QT_TRANSLATE_NOOP("Quillmark", "Error");
constexpr char kTitle[] = QT_TRANSLATE_NOOP("Quillmark", "File Administration");
//: "Unencrypted Files" is the title of File Administration's list.
constexpr char kSelectPlain[] =
    QT_TRANSLATE_NOOP("Quillmark", "Select a file in \"Unencrypted Files\" first.");
//: "Encrypted Files" is the title of File Administration's list.
constexpr char kSelectEncrypted[] =
    QT_TRANSLATE_NOOP("Quillmark", "Select a file in \"Encrypted Files\" first.");
// The pipeline's own texts, which the log's end is checked against.
constexpr char kPromptCancelled[] =
    QT_TRANSLATE_NOOP("Quillmark", "The folder selection was cancelled.");
constexpr char kEncryptionComplete[] = QT_TRANSLATE_NOOP("Quillmark", "Encryption Complete.");
constexpr char kDecryptionComplete[] = QT_TRANSLATE_NOOP("Quillmark", "Decryption Complete.");
constexpr char kCancelled[] = QT_TRANSLATE_NOOP("Quillmark", "Processing cancelled.");
//: Under "Encrypted Files"; %1 says which systems ("It was encrypted with systems 1 and 4.").
constexpr char kHasRecord[] = QT_TRANSLATE_NOOP(
    "Quillmark", "Record kept: decrypting checks the passphrases and the file. %1");
//: Under "Encrypted Files", for a file an earlier version wrote or one kept where no record can go.
constexpr char kHasNoRecord[] = QT_TRANSLATE_NOOP(
    "Quillmark", "No record: a wrong passphrase may not be told when this file is decrypted.");
std::string currentFolder() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "/";
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

// The visible entries of folder whose type (after following links) is `type`.
std::vector<std::string> listVisible(const std::string& folder, mode_t type) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.empty() || name.front() == '.') continue;
        struct stat st {};
        if (::stat(joinPath(folder, name).c_str(), &st) != 0 || (st.st_mode & S_IFMT) != type)
            continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
        std::string lx = lowerAscii(x), ly = lowerAscii(y);
        return lx != ly ? lx < ly : x < y;
    });
    return names;
}

// A folder as folder() holds it: no "..", no trailing "/".
std::string shownFolder(const std::string& folder) {
    return withoutTrailingSlash(resolveDotDot(folder));
}

}  // namespace

void LogLines::clear() {
    lines_.clear();
    if (onChange) onChange();
}

void LogLines::add(const std::string& line) {
    lines_.push_back(line);
    if (onChange) onChange();
}

void LogLines::replaceLast(const std::string& line) {
    if (lines_.empty()) return add(line);
    lines_.back() = line;
    if (onChange) onChange();
}

std::vector<std::string> listOrdinaryFiles(const std::string& folder) {
    return listVisible(folder, S_IFREG);
}

std::vector<std::string> listFolders(const std::string& folder) {
    return listVisible(folder, S_IFDIR);
}

std::string resolveDotDot(const std::string& path) {
    std::size_t end = std::string::npos;  // just past the last ".."
    for (std::size_t at = 0; at < path.size();) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        if (slash - at == 2 && path.compare(at, 2, "..") == 0) end = slash;
        at = slash + 1;
    }
    if (end == std::string::npos) return path;
    char* real = ::realpath(path.substr(0, end).c_str(), nullptr);
    if (!real) return path;
    std::string resolved = real;
    std::free(real);
    return end + 1 < path.size() ? joinPath(resolved, path.substr(end + 1)) : resolved;
}

FileAdmin::FileAdmin(FileJobs& jobs, Prompts& prompts, const std::string& folder)
    : jobs_(jobs),
      prompts_(prompts),
      folder_(folder.empty() ? currentFolder() : shownFolder(folder)) {
    splitFiles(listOrdinaryFiles(folder_));
}

std::vector<std::string> FileAdmin::places() const {
    // A file bound onto another (a container's /etc/hosts) is a mount point too.
    std::vector<std::string> places;
    for (auto& place : browsableMountPoints(readMounts(), homeFolder()))
        if (struct stat st {}; ::stat(place.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            places.push_back(std::move(place));
    return places;
}

std::string FileAdmin::startFolder(const std::string& remembered) {
    for (const std::string& folder : {remembered, homeFolder()})
        if (struct stat st {}; !folder.empty() && folder.front() == '/' &&
                               ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return shownFolder(folder);
    return "/";
}

void FileAdmin::setFolder(const std::string& folder) {
    folder_ = shownFolder(folder.empty() ? std::string("/") : folder);
    refresh();
}

void FileAdmin::refresh() {
    // The list makes its folder the process's current folder each time it
    // reads it; nothing relies on that but relative paths typed later.
    if (::chdir(folder_.c_str()) != 0) {
        // A folder that has gone shows as empty until another is chosen.
    }
    splitFiles(listOrdinaryFiles(folder_));
}

void FileAdmin::splitFiles(const std::vector<std::string>& names) {
    plainFiles_.clear();
    lokFiles_.clear();
    plainSelection = lokSelection = -1;
    for (const auto& name : names) (isLokPath(name) ? lokFiles_ : plainFiles_).push_back(name);
    if (onListsChanged) onListsChanged();
}

void FileAdmin::encryptSelected() { runSelected(false); }
void FileAdmin::decryptSelected() { runSelected(true); }

void FileAdmin::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (onEnabledChanged) onEnabledChanged(enabled);
}

void FileAdmin::runSelected(bool decrypt) {
    const auto& list = decrypt ? lokFiles_ : plainFiles_;
    const int index = decrypt ? lokSelection : plainSelection;
    if (!enabled_) return;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        prompts_.messageBox(translated(decrypt ? kSelectEncrypted : kSelectPlain),
                            translated(kTitle), MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    const std::string path = (folder_ == "/" ? folder_ : folder_ + "/") + list[size_t(index)];

    setEnabled(false);
    log_.clear();
    FileJob job;
    job.files = {path};
    job.wording.preparingToEncrypt = kPreparingForAdministration;
    job.direction = decrypt ? Direction::Decrypt : Direction::Encrypt;
    job.view = &log_;
    job.onEnd = [this, decrypt](const JobEnd& end) { ended(decrypt, end); };
    jobs_.submit(std::move(job));
}

void FileAdmin::ended(bool decrypt, const JobEnd& end) {
    // Also after an error: the lists show what is there now and the window
    // can be used again; the log keeps the lines written so far.
    refresh();
    setEnabled(true);
    // The one file's folder prompt cancelled: nothing was written, and the
    // log ends by saying so rather than "Complete.".
    const std::string complete = translated(decrypt ? kDecryptionComplete : kEncryptionComplete);
    for (const FileResult& r : end.results)
        if (r.outcome == FileOutcome::Failed && r.written.empty() &&
            r.message == translated(kPromptCancelled) && !log_.lines().empty() &&
            log_.lines().back() == complete)
            log_.replaceLast(translated(kCancelled));
    if (!end.error.empty())
        prompts_.messageBox(explainError(end.error, decrypt), translated(kErrorTitle),
                            MsgIcon::Error, MsgButtons::Ok);
}

std::string FileAdmin::selectedRecord() const {
    if (lokSelection < 0 || std::size_t(lokSelection) >= lokFiles_.size()) return {};
    const auto attribute = readRecordAttribute(joinPath(folder_, lokFiles_[std::size_t(lokSelection)]));
    const std::optional<Record> record =
        attribute && attribute.value ? decodeRecord(*attribute.value) : std::nullopt;
    if (!record) return translated(kHasNoRecord);
    return withArgs(translated(kHasRecord), {systemsText(record->systems)});
}

}  // namespace qm
