#pragma once

#include <stdexcept>

namespace qm::cipher {

// A failed cipher, stream or file operation; the message is shown to the
// person as it stands.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qm::cipher
