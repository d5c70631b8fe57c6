#include "app/file_admin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>

#include "shell/directories.h"
#include "shell/prompts.h"

namespace qm {

namespace {

constexpr char kErrorTitle[] = "Error";

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Octal escapes of /proc/self/mounts (\040 for a blank, and so on).
std::string UnescapeMountField(std::string_view field) {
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

bool IsUnder(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string CurrentFolder() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "/";
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

std::string ReadMounts() {
    std::string text;
    if (FILE* f = std::fopen("/proc/self/mounts", "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

}  // namespace

void TMemoLog::Clear() {
    Lines.clear();
    if (OnChange) OnChange();
}

void TMemoLog::Add(const std::string& line) {
    Lines.push_back(line);
    if (OnChange) OnChange();
}

std::vector<std::string> BrowsableMountPoints(std::string_view mounts, const std::string& home) {
    std::vector<std::string> places{"/"};
    const std::string homeFolder = WithoutTrailingSlash(home);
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
        std::string point = WithoutTrailingSlash(
            UnescapeMountField(line.substr(a + 1, b == std::string_view::npos ? b : b - a - 1)));
        bool removable = (IsUnder(point, "/media") || IsUnder(point, "/run/media")) &&
                         point != "/media" && point != "/run/media";
        if (removable && std::find(media.begin(), media.end(), point) == media.end())
            media.push_back(point);
    }
    std::sort(media.begin(), media.end());
    for (auto& m : media)
        if (std::find(places.begin(), places.end(), m) == places.end()) places.push_back(m);
    return places;
}

std::string PlaceOf(const std::vector<std::string>& places, const std::string& folder) {
    std::string best = "/";
    for (const auto& p : places)
        if (IsUnder(folder, p) && p.size() > best.size()) best = p;
    return best;
}

std::vector<std::string> ListOrdinaryFiles(const std::string& folder) {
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
        std::string lx = LowerAscii(x), ly = LowerAscii(y);
        return lx != ly ? lx < ly : x < y;
    });
    return names;
}

TFileAdministration::TFileAdministration(TPipeline& pipeline, Prompts& prompts)
    : pipeline_(pipeline), prompts_(prompts), directory_(CurrentFolder()) {
    FileListBox1 = ListOrdinaryFiles(directory_);
    FileListBox1Change();
}

std::vector<std::string> TFileAdministration::Drives() const {
    return BrowsableMountPoints(ReadMounts(), HomeFolder());
}

std::string TFileAdministration::Drive() const { return PlaceOf(Drives(), directory_); }

void TFileAdministration::SetDirectory(const std::string& folder) {
    directory_ = WithoutTrailingSlash(folder.empty() ? std::string("/") : folder);
    Update();
}

void TFileAdministration::Update() {
    // The file list makes its folder the process's current folder each time
    // it reads it; nothing relies on that but relative paths typed later.
    if (::chdir(directory_.c_str()) != 0) {
        // A folder that has gone shows as empty until another is chosen.
    }
    FileListBox1 = ListOrdinaryFiles(directory_);
    FileListBox1Change();
}

void TFileAdministration::FileListBox1Change() {
    ListBox1.clear();
    ListBox2.clear();
    ListBox1Index = ListBox2Index = -1;
    for (const auto& name : FileListBox1) (IsLokPath(name) ? ListBox2 : ListBox1).push_back(name);
    if (OnListsChanged) OnListsChanged();
}

void TFileAdministration::BitBtn1Click() { RunSelected(false); }
void TFileAdministration::BitBtn2Click() { RunSelected(true); }

void TFileAdministration::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (OnEnabledChanged) OnEnabledChanged(enabled);
}

void TFileAdministration::RunSelected(bool decrypt) {
    const auto& list = decrypt ? ListBox2 : ListBox1;
    const int index = decrypt ? ListBox2Index : ListBox1Index;
    if (index < 0 || index >= static_cast<int>(list.size()) || !enabled_) return;
    if (pipeline_.Running()) {
        // Another caller's file (a drop waiting in its folder prompt) holds the
        // work files; this window's log and lists stay as they are.
        prompts_.messageBox(EPipelineBusy().what(), kErrorTitle, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    const std::string name = list[static_cast<size_t>(index)];

    SetEnabled(false);
    Memo1.Clear();
    Label5.Caption = directory_ == "/" ? directory_ : directory_ + "/";
    Label6.Caption = Label5.Caption + name;

    // The pipeline's window hooks belong to the drop target's progress
    // window; this window has its own log and no progress window.
    auto onStart = std::move(pipeline_.OnFileStart);
    auto onEnd = std::move(pipeline_.OnFileEnd);
    auto onProgress = std::move(pipeline_.OnProgress);
    pipeline_.OnFileStart = nullptr;
    pipeline_.OnFileEnd = nullptr;
    pipeline_.OnProgress = OnProgress;
    std::string error;
    try {
        if (decrypt)
            pipeline_.DecryptOneFile(Label6.Caption, Memo1, TPipelineCaller::FileAdministration);
        else
            pipeline_.EncryptOneFile(Label6.Caption, Memo1, TPipelineCaller::FileAdministration);
    } catch (const std::exception& e) {
        error = e.what();
    }
    pipeline_.OnFileStart = std::move(onStart);
    pipeline_.OnFileEnd = std::move(onEnd);
    pipeline_.OnProgress = std::move(onProgress);

    // Also after an error: the lists show what is there now and the window
    // can be used again; the log keeps the lines written so far.
    Update();
    SetEnabled(true);
    if (!error.empty()) prompts_.messageBox(error, kErrorTitle, MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace qm
