#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::cipher {

// Bytes from the operating system's random source, never from a clock-seeded
// generator whose output can be guessed. Throws CipherError when the source
// fails.
void fillRandom(std::uint8_t* p, std::size_t n);

}  // namespace qm::cipher
