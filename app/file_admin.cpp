#include "app/file_admin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>

#include "app/drop_report.h"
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
// File systems that bring another machine's folders.
constexpr std::string_view kNetworkTypes = " nfs nfs4 cifs smb3 smbfs 9p virtiofs afs ";

// Octal escapes of /proc/self/mounts (\040 for a blank, and so on).
std::string unescapeMountField(std::string_view field) {
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

bool isUnder(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

std::string currentFolder() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "/";
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

std::string readMounts() {
    std::string text;
    if (FILE* f = std::fopen("/proc/self/mounts", "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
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

std::vector<std::string> browsableMountPoints(std::string_view mounts, const std::string& home) {
    std::vector<std::string> places{"/"};
    const std::string homeFolder = withoutTrailingSlash(home);
    if (!homeFolder.empty() && homeFolder.front() == '/' && homeFolder != "/")
        places.push_back(homeFolder);
    std::vector<std::string> mounted;
    size_t start = 0;
    while (start < mounts.size()) {
        size_t end = mounts.find('\n', start);
        if (end == std::string_view::npos) end = mounts.size();
        std::string_view line = mounts.substr(start, end - start);
        start = end + 1;
        // device mount-point type options ...
        std::vector<std::string> fields;
        for (size_t at = 0; at < line.size() && fields.size() < 3;) {
            size_t blank = line.find(' ', at);
            if (blank == std::string_view::npos) blank = line.size();
            fields.push_back(unescapeMountField(line.substr(at, blank - at)));
            at = blank + 1;
        }
        if (fields.size() < 3) continue;
        const std::string& device = fields[0];
        const std::string point = withoutTrailingSlash(fields[1]);
        const std::string& type = fields[2];
        // What holds files a person keeps: a disk, a stick or card, a share.
        // The system's own mounts (its virtual file systems, the packages'
        // images, the boot partition) are no place to browse.
        const bool stored = !device.empty() && device.front() == '/' && type != "squashfs";
        const bool shared = kNetworkTypes.find(" " + type + " ") != std::string_view::npos ||
                            type.rfind("fuse.", 0) == 0;
        bool system = point == "/" || point.empty() || point.front() != '/';
        for (const char* own : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib"})
            system = system || isUnder(point, own);
        if (isUnder(point, "/run/media") && point != "/run/media") system = false;
        if ((stored || shared) && !system &&
            std::find(mounted.begin(), mounted.end(), point) == mounted.end())
            mounted.push_back(point);
    }
    std::sort(mounted.begin(), mounted.end());
    for (auto& m : mounted)
        if (std::find(places.begin(), places.end(), m) == places.end()) places.push_back(m);
    return places;
}

std::string placeOf(const std::vector<std::string>& places, const std::string& folder) {
    std::string best = "/";
    for (const auto& p : places)
        if (isUnder(folder, p) && p.size() > best.size()) best = p;
    return best;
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
    job.caller = PipelineCaller::FileAdministration;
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

}  // namespace qm
