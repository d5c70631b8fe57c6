#include "shell/translation.h"

#include <atomic>

namespace qm {

namespace {
std::atomic<TextLookup> installed{nullptr};
}

void setTextLookup(TextLookup lookup) { installed.store(lookup); }

std::string translated(const char* text) {
    const TextLookup lookup = installed.load();
    return lookup ? lookup(kTextContext, text) : std::string(text);
}

std::string withArgs(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 64);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = std::size_t(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace qm
