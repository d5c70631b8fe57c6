#include "cipher/cpu.h"

#include "cipher/aes_vaes.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace qm::cipher {
namespace {

bool DetectAesNi() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
#else
    return false;
#endif
}

bool PortableFromEnvironment() {
    const char* v = std::getenv("QUILLMARK_CIPHER_PORTABLE");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

std::atomic<bool>& ForceFlag() {
    static std::atomic<bool> flag{PortableFromEnvironment()};
    return flag;
}

}  // namespace

bool CpuHasAesNi() {
    static const bool has = DetectAesNi();
    return has;
}

void SetForcePortable(bool force) { ForceFlag().store(force); }
bool ForcePortable() { return ForceFlag().load(); }

const char* AesProvider() {
    if (ForcePortable()) return "portable";
    if (CpuHasVaes512()) return "vaes512";
    if (CpuHasVaes256()) return "vaes256";
    return CpuHasAesNi() ? "aesni" : "portable";
}

}  // namespace qm::cipher
