#pragma once
// Test helpers: the components by the names the vector files use, and running
// a stream operation on bytes in memory.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cipher/cpu.h"
#include "cipher/lb_blowfish.h"
#include "cipher/lb_des.h"
#include "cipher/lb_rijndael.h"
#include "cipher/lb_stream.h"

namespace qm {

inline std::unique_ptr<TLbSymmetricCipher> MakeComponent(const std::string& name) {
    if (name == "Blowfish") return std::make_unique<TLbBlowfish>();
    if (name == "DES") return std::make_unique<TLbDES>();
    if (name == "3DES") return std::make_unique<TLb3DES>();
    auto r = std::make_unique<TLbRijndael>();
    if (name == "AES-128") r->SetKeySize(ks128);
    else if (name == "AES-192") r->SetKeySize(ks192);
    else if (name == "AES-256") r->SetKeySize(ks256);
    else throw std::invalid_argument("no component " + name);
    return r;
}

inline const std::vector<std::string>& ComponentNames() {
    static const std::vector<std::string> names = {"Blowfish", "DES",     "3DES",
                                                   "AES-128",  "AES-192", "AES-256"};
    return names;
}

using Bytes = std::vector<std::uint8_t>;

inline Bytes EncryptBytes(TLbCipher& c, const Bytes& in) {
    TMemoryStream src(in), dst;
    c.EncryptStream(src, dst);
    return dst.Data();
}
inline Bytes DecryptBytes(TLbCipher& c, const Bytes& in) {
    TMemoryStream src(in), dst;
    c.DecryptStream(src, dst);
    return dst.Data();
}

// Runs a test body once on the portable code and once on the CPU's
// instructions (skipped where the CPU has none).
class PathTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        saved_ = qm::cipher::ForcePortable();
        if (!GetParam() && !qm::cipher::CpuHasAesNi()) GTEST_SKIP() << "no AES instructions";
        qm::cipher::SetForcePortable(GetParam());
    }
    void TearDown() override { qm::cipher::SetForcePortable(saved_); }
    bool saved_ = false;
};

inline std::string PathName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Portable" : "Accelerated";
}

}  // namespace qm
