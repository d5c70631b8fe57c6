#include "shell/placement_store.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace qm {

namespace {

// Integers joined by ","; nullopt unless there are exactly `count` of them.
std::optional<std::vector<int>> ParseInts(const std::string& text, std::size_t count) {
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

std::string Join(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}

}  // namespace

TJvFormPlacement::TJvFormPlacement(TPlacementStorage& storage, std::string key)
    : storage_(storage), key_(std::move(key)) {}

std::string TJvFormPlacement::ScreenSuffix(const TPlacementScreen& screen) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%dx%d)", screen.Width, screen.Height);
    return buf;
}

std::optional<TPlacementRect> TJvFormPlacement::RestoreFormPlacement(
    const TPlacementScreen& screen) {
    if (!Active) return std::nullopt;
    saved_ = false;
    restored_ = true;
    storage_.Open();
    struct ReadScope {
        TPlacementStorage& s;
        ~ReadScope() {
            try {
                s.Close();  // nothing was written, so nothing can fail here
            } catch (...) {
            }
        }
    } scope{storage_};

    auto readInt = [&](const std::string& name, int fallback) {
        auto v = ParseInts(storage_.ReadString(key_, name).value_or(""), 1);
        return v ? (*v)[0] : fallback;
    };
    if (readInt("FormVersion", 0) < Version) return std::nullopt;

    const std::string suffix = ScreenSuffix(screen);
    auto norm = storage_.ReadString(key_, "NormPos" + suffix);
    if (!norm) norm = storage_.ReadString(key_, "NormPos");
    if (!norm) return std::nullopt;
    auto pos = ParseInts(*norm, 4);
    // A position saved at another pixels-per-inch points somewhere else now.
    if (!pos || readInt("PixelsPerInch", 0) != screen.PixelsPerInch) return std::nullopt;
    TPlacementRect rect{(*pos)[0], (*pos)[1], (*pos)[2], (*pos)[3]};
    if (rect.Left >= rect.Right) return std::nullopt;
    return rect;
}

void TJvFormPlacement::SaveFormPlacement(const TPlacementScreen& screen,
                                         const TPlacementWindow& window) {
    if (!Active || !restored_) return;
    const std::string suffix = ScreenSuffix(screen);
    const std::string minMax = Join({-1, -1, -1, -1});
    const auto& r = window.NormPos;
    const std::string norm = Join({r.Left, r.Top, r.Right, r.Bottom});
    storage_.Open();
    try {
        storage_.WriteString(key_, "FormVersion", std::to_string(Version));
        storage_.WriteString(key_, "Flags", "0");
        storage_.WriteString(key_, "ShowCmd", window.Minimized ? "2" : "1");
        storage_.WriteString(key_, "PixelsPerInch", std::to_string(screen.PixelsPerInch));
        storage_.WriteString(key_, "MinMaxPos", minMax);
        storage_.WriteString(key_, "MinMaxPos" + suffix, minMax);
        storage_.WriteString(key_, "NormPos", norm);
        storage_.WriteString(key_, "NormPos" + suffix, norm);
        storage_.WriteString(key_, "Visible", window.Destroying ? "1" : "0");
    } catch (...) {
        try {
            storage_.Close();
        } catch (...) {
        }
        throw;
    }
    storage_.Close();
    saved_ = true;
}

}  // namespace qm
