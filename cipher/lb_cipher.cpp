#include "cipher/lb_cipher.h"

#include "cipher/lb_component.h"
#include "cipher/lb_format.h"
#include "cipher/lb_kdf.h"

namespace qm::cipher {

void KeyFromPassphrase(std::string_view passphrase, std::uint8_t* key, std::size_t length) {
    DeriveKey(passphrase.data(), passphrase.size(), key, length);
}

// A key for real use comes from the system's random source, never from a
// clock-seeded generator whose output can be guessed.
void RandomKey(std::uint8_t* key, std::size_t length) { FillRandom(key, length); }

}  // namespace qm::cipher
