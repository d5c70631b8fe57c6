#pragma once
// Explicit byte order: words are assembled from bytes, never by pointer casts.

#include <cstdint>

namespace qm::cipher {

inline std::uint32_t loadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline void storeLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
inline std::uint32_t loadBe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}
inline void storeBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}
inline std::uint64_t loadBe64(const std::uint8_t* p) {
    return std::uint64_t(loadBe32(p)) << 32 | loadBe32(p + 4);
}
inline void storeBe64(std::uint8_t* p, std::uint64_t v) {
    storeBe32(p, std::uint32_t(v >> 32));
    storeBe32(p + 4, std::uint32_t(v));
}

}  // namespace qm::cipher
