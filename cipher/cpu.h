#pragma once
// Run-time choice between hardware kernels and the portable code.

namespace qm::cipher {

// True when the CPU offers the AES instructions (and the SSE levels the kernel uses).
bool CpuHasAesNi();

// Forces every cipher built afterwards onto the portable code. Starts as the
// environment says: QUILLMARK_CIPHER_PORTABLE=1 forces it. Tests flip it to
// run the same vectors on both paths.
void SetForcePortable(bool force);
bool ForcePortable();

// The AES implementation the next MakeAES would pick: "vaes512", "vaes256",
// "aesni" or "portable".
const char* AesProvider();

}  // namespace qm::cipher
