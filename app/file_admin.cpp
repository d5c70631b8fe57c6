#include "app/file_admin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>

#include "shell/folders.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/text.h"

namespace qm {

namespace {

constexpr char kErrorTitle[] = "Error";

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

}  // namespace

void LogLines::clear() {
    lines_.clear();
    if (onChange) onChange();
}

void LogLines::add(const std::string& line) {
    lines_.push_back(line);
    if (onChange) onChange();
}

std::vector<std::string> browsableMountPoints(std::string_view mounts, const std::string& home) {
    std::vector<std::string> places{"/"};
    const std::string homeFolder = withoutTrailingSlash(home);
    if (!homeFolder.empty() && homeFolder.front() == '/' && homeFolder != "/")
        places.push_back(homeFolder);
    std::vector<std::string> media;
    size_t start = 0;
    while (start < mounts.size()) {
        size_t end = mounts.find('\n', start);
        if (end == std::string_view::npos) end = mounts.size();
        std::string_view line = mounts.substr(start, end - start);
        start = end + 1;
        // device mount-point type options ...
        size_t a = line.find(' ');
        if (a == std::string_view::npos) continue;
        size_t b = line.find(' ', a + 1);
        std::string point = withoutTrailingSlash(
            unescapeMountField(line.substr(a + 1, b == std::string_view::npos ? b : b - a - 1)));
        bool removable = (isUnder(point, "/media") || isUnder(point, "/run/media")) &&
                         point != "/media" && point != "/run/media";
        if (removable && std::find(media.begin(), media.end(), point) == media.end())
            media.push_back(point);
    }
    std::sort(media.begin(), media.end());
    for (auto& m : media)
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
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    const std::string prefix = folder == "/" ? folder : folder + "/";
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.empty() || name.front() == '.') continue;
        struct stat st {};
        if (::stat((prefix + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
        std::string lx = lowerAscii(x), ly = lowerAscii(y);
        return lx != ly ? lx < ly : x < y;
    });
    return names;
}

FileAdmin::FileAdmin(FilePipeline& pipeline, Prompts& prompts)
    : pipeline_(pipeline), prompts_(prompts), folder_(currentFolder()) {
    splitFiles(listOrdinaryFiles(folder_));
}

std::vector<std::string> FileAdmin::places() const {
    return browsableMountPoints(readMounts(), homeFolder());
}

std::string FileAdmin::currentPlace() const { return placeOf(places(), folder_); }

void FileAdmin::setFolder(const std::string& folder) {
    folder_ = withoutTrailingSlash(folder.empty() ? std::string("/") : folder);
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
    if (index < 0 || index >= static_cast<int>(list.size()) || !enabled_) return;
    if (pipeline_.running()) {
        // Another caller's file (a drop waiting in its folder prompt) holds the
        // work files; this window's log and lists stay as they are.
        prompts_.messageBox(PipelineBusy().what(), kErrorTitle, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    const std::string path = (folder_ == "/" ? folder_ : folder_ + "/") + list[size_t(index)];

    setEnabled(false);
    log_.clear();

    // The pipeline's window hooks belong to the drop target's progress
    // window; this window has its own log and no progress window.
    auto onStart = std::move(pipeline_.onFileStart);
    auto onEnd = std::move(pipeline_.onFileEnd);
    auto onPipelineProgress = std::move(pipeline_.onProgress);
    pipeline_.onFileStart = nullptr;
    pipeline_.onFileEnd = nullptr;
    pipeline_.onProgress = onProgress;
    std::string error;
    try {
        if (decrypt)
            pipeline_.decryptFile(path, log_, PipelineCaller::FileAdministration);
        else
            pipeline_.encryptFile(path, log_, PipelineCaller::FileAdministration);
    } catch (const std::exception& e) {
        error = e.what();
    }
    pipeline_.onFileStart = std::move(onStart);
    pipeline_.onFileEnd = std::move(onEnd);
    pipeline_.onProgress = std::move(onPipelineProgress);

    // Also after an error: the lists show what is there now and the window
    // can be used again; the log keeps the lines written so far.
    refresh();
    setEnabled(true);
    if (!error.empty()) prompts_.messageBox(error, kErrorTitle, MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace qm
