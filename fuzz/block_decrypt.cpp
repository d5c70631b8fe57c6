// The block-file format under every component class, with any key and any
// input bytes. Input: a selector byte (class, mode, path), the raw key buffer,
// then the file.
//
// What must hold:
// - decryption either succeeds or raises ECipherException "Invalid file
//   format", nothing else, and never writes past the blocks it was given;
// - a successful ECB decryption re-encrypts to exactly the blocks it read, so
//   no byte was invented or dropped;
// - encrypting the same bytes and decrypting them gives them back, at the
//   size EncryptedSize promises;
// - the CPU's kernels and the portable code agree, byte for byte and error
//   for error;
// - the file operations give the same bytes as the stream operations.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cipher/cpu.h"
#include "cipher/lb_blowfish.h"
#include "cipher/lb_des.h"
#include "cipher/lb_rijndael.h"
#include "cipher/lb_stream.h"
#include "fuzz/fuzz_check.h"

using namespace qm;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Made {
    std::unique_ptr<TLbSymmetricCipher> cipher;
    std::size_t keyBuffer;
    std::size_t block;
};

Made MakeCipher(unsigned kind) {
    switch (kind % 6) {
        case 0: return {std::make_unique<TLbBlowfish>(), TLbBlowfish::KeyBufferSize, 8};
        case 1: return {std::make_unique<TLbDES>(), TLbDES::KeyBufferSize, 8};
        case 2: return {std::make_unique<TLb3DES>(), TLb3DES::KeyBufferSize, 8};
        default: {
            auto r = std::make_unique<TLbRijndael>();
            r->SetKeySize(static_cast<TLbKeySizeRDL>(kind % 6 - 3));
            return {std::move(r), TLbRijndael::KeyBufferSize, 16};
        }
    }
}

void SetRawKey(TLbSymmetricCipher& c, const std::string& key) {
    if (auto* p = dynamic_cast<TLbBlowfish*>(&c)) p->SetKey(key.data());
    else if (auto* p = dynamic_cast<TLbDES*>(&c)) p->SetKey(key.data());
    else if (auto* p = dynamic_cast<TLb3DES*>(&c)) p->SetKey(key.data());
    else if (auto* p = dynamic_cast<TLbRijndael*>(&c)) p->SetKey(key.data());
}

struct Outcome {
    bool ok = false;
    Bytes out;
    bool operator==(const Outcome& o) const { return ok == o.ok && out == o.out; }
};

Outcome Decrypt(TLbSymmetricCipher& c, const Bytes& in) {
    TMemoryStream src(in), dst;
    Outcome r;
    try {
        c.DecryptStream(src, dst);
        r.ok = true;
    } catch (const ECipherException& e) {
        FUZZ_CHECK(std::strcmp(e.what(), "Invalid file format") == 0);
    }
    r.out = dst.Data();
    return r;
}

Bytes Encrypt(TLbSymmetricCipher& c, const Bytes& in) {
    TMemoryStream src(in), dst;
    c.EncryptStream(src, dst);
    return dst.Data();
}

// Made once and kept for the process; removed at exit.
const std::string& ScratchFolder() {
    static const std::string* folder = [] {
        std::string pattern = "/dev/shm/qm-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            pattern = "/tmp/qm-fuzz-XXXXXX";
            FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        }
        auto* f = new std::string(pattern);
        std::atexit([] {
            ::unlink((*folder + "/in").c_str());
            ::unlink((*folder + "/out").c_str());
            ::rmdir(folder->c_str());
        });
        return f;
    }();
    return *folder;
}

void WriteAll(const std::string& path, const Bytes& b) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(b.empty() || ::write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size()));
    ::close(fd);
}

Bytes ReadAll(const std::string& path) {
    Bytes b;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    std::uint8_t buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
    ::close(fd);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes fb(data, size);
    const unsigned sel = fb.Byte();
    const bool cbc = sel & 0x40;
    const bool viaFiles = sel & 0x80;
    Made m = MakeCipher(sel & 0x3f);
    TLbSymmetricCipher& c = *m.cipher;
    c.CipherMode = cbc ? cmCBC : cmECB;
    std::string key = fb.Take(m.keyBuffer);
    key.resize(m.keyBuffer, '\0');
    SetRawKey(c, key);
    const std::string rest = fb.Rest();
    const Bytes in(rest.begin(), rest.end());
    const std::size_t bs = m.block;
    const std::size_t blocks = in.size() / bs;

    qm::cipher::SetForcePortable(false);
    const Outcome fast = Decrypt(c, in);
    qm::cipher::SetForcePortable(true);
    const Outcome portable = Decrypt(c, in);
    qm::cipher::SetForcePortable(false);
    FUZZ_CHECK(fast == portable);

    const std::size_t lead = cbc ? 2 : 1;  // blocks that carry no data of their own
    if (fast.ok) {
        FUZZ_CHECK(blocks >= lead);
        FUZZ_CHECK(fast.out.size() / bs == blocks - lead);
        if (!cbc) {
            // ECB is a permutation per block: encryption gives back exactly
            // the blocks that were read.
            const Bytes again = Encrypt(c, fast.out);
            FUZZ_CHECK(again.size() == blocks * bs);
            FUZZ_CHECK(std::equal(again.begin(), again.end(), in.begin()));
        }
    } else {
        FUZZ_CHECK(fast.out.size() <= (blocks > lead ? (blocks - lead) * bs : 0));
    }

    // Any bytes survive a round trip, at the promised size.
    const Bytes sealed = Encrypt(c, in);
    FUZZ_CHECK(sealed.size() == c.EncryptedSize64(in.size()) + (cbc ? bs : 0));
    FUZZ_CHECK(c.EncryptedSize(static_cast<std::uint32_t>(in.size())) == c.EncryptedSize64(in.size()));
    const Outcome back = Decrypt(c, sealed);
    FUZZ_CHECK(back.ok && back.out == in);

    if (viaFiles) {
        const std::string dir = ScratchFolder();
        WriteAll(dir + "/in", in);
        bool ok = true;
        try {
            c.DecryptFile(dir + "/in", dir + "/out");
        } catch (const ECipherException& e) {
            FUZZ_CHECK(std::strcmp(e.what(), "Invalid file format") == 0);
            ok = false;
        }
        FUZZ_CHECK(ok == fast.ok);
        if (ok) FUZZ_CHECK(ReadAll(dir + "/out") == fast.out);
        if (!cbc) {
            c.EncryptFile(dir + "/in", dir + "/out");
            FUZZ_CHECK(ReadAll(dir + "/out") == sealed);
        }
    }
    return 0;
}
