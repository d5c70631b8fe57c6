#pragma once
// Test helpers: the file ciphers by the names the vector files use, and
// running a stream operation on bytes in memory.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cipher/cpu.h"
#include "cipher/file_cipher.h"
#include "cipher/stream.h"

namespace qm {

inline cipher::Algorithm algorithmNamed(const std::string& name) {
    using cipher::Algorithm;
    if (name == "Blowfish") return Algorithm::Blowfish;
    if (name == "DES") return Algorithm::Des;
    if (name == "3DES") return Algorithm::TripleDes;
    if (name == "AES-128") return Algorithm::Aes128;
    if (name == "AES-192") return Algorithm::Aes192;
    if (name == "AES-256") return Algorithm::Aes256;
    throw std::invalid_argument("no cipher " + name);
}

inline cipher::FileCipher cipherNamed(const std::string& name) {
    return cipher::FileCipher(algorithmNamed(name));
}

inline const std::vector<std::string>& cipherNames() {
    static const std::vector<std::string> names = {"Blowfish", "DES",     "3DES",
                                                   "AES-128",  "AES-192", "AES-256"};
    return names;
}

using Bytes = std::vector<std::uint8_t>;

inline Bytes encryptBytes(const cipher::FileCipher& c, const Bytes& in) {
    cipher::MemoryStream src(in), dst;
    c.encryptStream(src, dst);
    return dst.data();
}
inline Bytes decryptBytes(const cipher::FileCipher& c, const Bytes& in) {
    cipher::MemoryStream src(in), dst;
    c.decryptStream(src, dst);
    return dst.data();
}

// Runs a test body once on the portable code and once on the CPU's
// instructions (skipped where the CPU has none).
class PathTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saved_ = cipher::forcePortable();
        if (!GetParam() && !cipher::cpuHasAesNi()) GTEST_SKIP() << "no AES instructions";
        cipher::setForcePortable(GetParam());
    }
    void TearDown() override { cipher::setForcePortable(saved_); }
    bool saved_ = false;
};

inline std::string pathName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Portable" : "Accelerated";
}

}  // namespace qm
