#include "shell/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/folders.h"
#include "shell/paths.h"

namespace qm {

namespace {

// The format the values are written in; a store written in an older one
// (a smaller "FormVersion") is not read.
constexpr int kFormatVersion = 0;

// Integers joined by ","; nullopt unless there are exactly `count` of them.
std::optional<std::vector<int>> parseInts(const std::string& text, std::size_t count) {
    std::vector<int> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p <= end) {
        while (p < end && *p == ' ') ++p;
        int v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) return std::nullopt;
        out.push_back(v);
        p = next;
        while (p < end && *p == ' ') ++p;
        if (p == end) break;
        if (*p != ',') return std::nullopt;
        ++p;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::string join(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}

// Closes the store however the scope is left; a close that fails while an
// error is already on its way out is dropped, as the first error tells more.
class OpenStore {
public:
    explicit OpenStore(PlacementStore& store) : store_(store) { store_.open(); }
    ~OpenStore() {
        if (!closed_) {
            try {
                store_.close();
            } catch (...) {
            }
        }
    }
    OpenStore(const OpenStore&) = delete;
    OpenStore& operator=(const OpenStore&) = delete;
    void close() {
        closed_ = true;
        store_.close();
    }

private:
    PlacementStore& store_;
    bool closed_ = false;
};

}  // namespace

PlacementFile::PlacementFile(std::string path) : path_(std::move(path)) {}

std::string PlacementFile::defaultPath() { return xdgConfigHome() + "/Quillmark/placement.ini"; }

void PlacementFile::open() {
    if (openCount_++ > 0) return;
    // A file of the same name in another letter case is the one meant.
    std::string name = fileNameOf(path_);
    if (name.find('.') == std::string::npos) name += ".INI";
    openPath_ = resolveInFolder(folderOf(path_), name);
    ini_ = IniDocument();
    dirty_ = false;
    try {
        if (std::optional<std::string> text = readWholeFile(openPath_).valueOrThrow())
            ini_ = IniDocument(*text);
    } catch (...) {
        openCount_ = 0;
        throw;
    }
}

void PlacementFile::close() {
    if (openCount_ == 0 || --openCount_ > 0) return;
    const bool write = dirty_;
    dirty_ = false;
    if (write && !writeFileAtomically(openPath_, ini_.content(), 0600))
        throw std::runtime_error(unableToWrite(openPath_));
}

std::optional<std::string> PlacementFile::readString(const std::string& key,
                                                     const std::string& name) {
    OpenStore scope(*this);
    return ini_.readValue(key, name);
}

void PlacementFile::writeString(const std::string& key, const std::string& name,
                                const std::string& value) {
    (void)makeFolders(folderOf(path_), 0700);  // the write at the close reports it
    OpenStore scope(*this);
    ini_.writeString(key, name, value);
    dirty_ = true;
    scope.close();
}

WindowPlacement::WindowPlacement(PlacementStore& store, std::string key)
    : store_(store), key_(std::move(key)) {}

std::string WindowPlacement::screenSuffix(const ScreenInfo& screen) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%dx%d)", screen.width, screen.height);
    return buf;
}

std::optional<PlacementRect> WindowPlacement::restore(const ScreenInfo& screen) {
    saved_ = false;
    restored_ = true;
    OpenStore scope(store_);  // nothing is written, so the close cannot fail

    auto readInt = [&](const std::string& name, int fallback) {
        auto v = parseInts(store_.readString(key_, name).value_or(""), 1);
        return v ? (*v)[0] : fallback;
    };
    if (readInt("FormVersion", 0) < kFormatVersion) return std::nullopt;

    const std::string suffix = screenSuffix(screen);
    auto norm = store_.readString(key_, "NormPos" + suffix);
    if (!norm) norm = store_.readString(key_, "NormPos");
    if (!norm) return std::nullopt;
    auto pos = parseInts(*norm, 4);
    // A position saved at another pixels-per-inch points somewhere else now.
    if (!pos || readInt("PixelsPerInch", 0) != screen.pixelsPerInch) return std::nullopt;
    PlacementRect rect{(*pos)[0], (*pos)[1], (*pos)[2], (*pos)[3]};
    if (rect.left >= rect.right) return std::nullopt;
    return rect;
}

void WindowPlacement::save(const ScreenInfo& screen, const WindowState& window) {
    if (!restored_) return;
    const std::string suffix = screenSuffix(screen);
    const std::string minMax = join({-1, -1, -1, -1});
    const auto& r = window.normalRect;
    const std::string norm = join({r.left, r.top, r.right, r.bottom});
    OpenStore scope(store_);
    store_.writeString(key_, "FormVersion", std::to_string(kFormatVersion));
    store_.writeString(key_, "Flags", "0");
    store_.writeString(key_, "ShowCmd", window.minimized ? "2" : "1");
    store_.writeString(key_, "PixelsPerInch", std::to_string(screen.pixelsPerInch));
    store_.writeString(key_, "MinMaxPos", minMax);
    store_.writeString(key_, "MinMaxPos" + suffix, minMax);
    store_.writeString(key_, "NormPos", norm);
    store_.writeString(key_, "NormPos" + suffix, norm);
    store_.writeString(key_, "Visible", window.destroying ? "1" : "0");
    scope.close();
    saved_ = true;
}

PlacementRect keptOnScreen(const PlacementRect& window, const std::vector<PlacementRect>& screens) {
    const long width = window.right - window.left, height = window.bottom - window.top;
    const long area = std::max(1L, width * height);
    auto overlap = [&](const PlacementRect& s) {
        const long w = std::min(window.right, s.right) - std::max(window.left, s.left);
        const long h = std::min(window.bottom, s.bottom) - std::max(window.top, s.top);
        return w > 0 && h > 0 ? w * h : 0L;
    };
    // The distance from the window's centre to a screen, 0 inside it.
    auto distance = [&](const PlacementRect& s) {
        const long cx = (window.left + window.right) / 2, cy = (window.top + window.bottom) / 2;
        const long dx = cx < s.left ? s.left - cx : cx >= s.right ? cx - s.right + 1 : 0;
        const long dy = cy < s.top ? s.top - cy : cy >= s.bottom ? cy - s.bottom + 1 : 0;
        return dx * dx + dy * dy;
    };
    const PlacementRect* nearest = nullptr;
    for (const PlacementRect& s : screens) {
        if (2 * overlap(s) >= area) return window;
        if (!nearest || distance(s) < distance(*nearest)) nearest = &s;
    }
    if (!nearest) return window;
    // Its top-left corner stays in view where the window is larger.
    auto within = [](long at, long size, long low, long high) {
        return static_cast<int>(std::max(low, std::min(at, high - size)));
    };
    const int left = within(window.left, width, nearest->left, nearest->right);
    const int top = within(window.top, height, nearest->top, nearest->bottom);
    return {left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
}

}  // namespace qm
