#pragma once
// What the four component classes share. Internal to the cipher library.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::cipher {

// The first `length` key bytes from the passphrase; the rest stay as they are.
void KeyFromPassphrase(std::string_view passphrase, std::uint8_t* key, std::size_t length);
// The first `length` key bytes from the operating system's random source.
void RandomKey(std::uint8_t* key, std::size_t length);

}  // namespace qm::cipher
