#pragma once
// One layer of the .lok format computed in memory with the cipher's own
// stream operation, independent of the road: the expected bytes that tests
// compare the road's files with, or write as a .lok file made elsewhere.

#include <string>
#include <string_view>
#include <vector>

#include "cipher/file_cipher.h"
#include "cipher/stream.h"

namespace qm {

inline std::string encryptLayer(cipher::Algorithm algorithm, std::string_view passphrase,
                                const std::string& plain) {
    cipher::FileCipher c(algorithm);
    c.setKeyFromPassphrase(passphrase);
    cipher::MemoryStream in(std::vector<std::uint8_t>(plain.begin(), plain.end())), out;
    c.encryptStream(in, out);
    return {out.data().begin(), out.data().end()};
}

}  // namespace qm
