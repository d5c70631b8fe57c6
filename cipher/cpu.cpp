#include "cipher/cpu.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace qm::cipher {
namespace {

bool detectAesNi() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
#else
    return false;
#endif
}

bool portableFromEnvironment() {
    const char* v = std::getenv("QUILLMARK_CIPHER_PORTABLE");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

std::atomic<bool>& forceFlag() {
    static std::atomic<bool> flag{portableFromEnvironment()};
    return flag;
}

}  // namespace

bool cpuHasAesNi() {
    static const bool has = detectAesNi();
    return has;
}

void setForcePortable(bool force) { forceFlag().store(force); }
bool forcePortable() { return forceFlag().load(); }

}  // namespace qm::cipher
