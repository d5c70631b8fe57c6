#pragma once
// Shared by the fuzz targets: a check that stops the run loudly, so libFuzzer
// keeps the input and the corpus replay fails, and a reader of fuzz bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qm {

#define FUZZ_CHECK(cond)                                                               \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

// Takes bytes off the front of the fuzz input; runs dry quietly.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}

    std::uint8_t Byte() {
        if (left_ == 0) return 0;
        --left_;
        return *p_++;
    }
    // Up to n bytes (fewer when the input runs out).
    std::string Take(std::size_t n) {
        if (n > left_) n = left_;
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        left_ -= n;
        return s;
    }
    // A piece ended by a NUL byte or the end of the input.
    std::string Piece() {
        std::string s;
        while (left_ > 0) {
            char c = static_cast<char>(Byte());
            if (c == '\0') break;
            s += c;
        }
        return s;
    }
    std::string Rest() { return Take(left_); }
    std::size_t Left() const { return left_; }

private:
    const std::uint8_t* p_;
    std::size_t left_;
};

}  // namespace qm
