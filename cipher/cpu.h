#pragma once
// Run-time choice between hardware kernels and the portable code.

namespace qm::cipher {

// True when the CPU offers the AES instructions (and the SSE levels the kernel uses).
bool cpuHasAesNi();

// Forces every cipher built afterwards onto the portable code. Starts as the
// environment says: QUILLMARK_CIPHER_PORTABLE=1 forces it. Tests flip it to
// run the same vectors on both paths.
void setForcePortable(bool force);
bool forcePortable();

}  // namespace qm::cipher
