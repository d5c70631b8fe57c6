/*
 * Binds the Blowfish key held in FKey to the shared block-file routines. Each stream call builds a
 * cipher from the current key and passes it, with CipherMode and OnProgress, to the format code.
 * Each file call opens the files and runs the matching stream call. A key changed between calls is
 * used from the next call on.
 */
#include "cipher/lb_blowfish.h"

#include <cstring>

#include "cipher/block_cipher.h"
#include "cipher/lb_component.h"
#include "cipher/lb_format.h"
#include "cipher/secure.h"

TLbBlowfish::~TLbBlowfish() { qm::cipher::SecureZero(FKey.data(), FKey.size()); }

void TLbBlowfish::EncryptStream(TStream& InStream, TStream& OutStream) {
    const auto cipher = qm::cipher::MakeBlowfish(FKey.data());
    qm::cipher::EncryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLbBlowfish::DecryptStream(TStream& InStream, TStream& OutStream) {
    const auto cipher = qm::cipher::MakeBlowfish(FKey.data());
    qm::cipher::DecryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLbBlowfish::EncryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { EncryptStream(in, out); });
}

void TLbBlowfish::DecryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { DecryptStream(in, out); });
}

std::uint32_t TLbBlowfish::EncryptedSize(std::uint32_t Size) const {
    // Always one block more than the whole blocks, since the final block carries the count: 13
    // gives 16, and 16 gives 24.
    return std::uint32_t((Size / BlockSize + 1) * BlockSize);
}

std::uint64_t TLbBlowfish::EncryptedSize64(std::uint64_t Size) const {
    return qm::cipher::PaddedSize(Size, BlockSize);
}

void TLbBlowfish::GenerateKey(std::string_view Passphrase) {
    qm::cipher::KeyFromPassphrase(Passphrase, FKey.data(), KeyBufferSize);
}

void TLbBlowfish::RandomizeKey() { qm::cipher::RandomKey(FKey.data(), KeyBufferSize); }

// The caller's buffer must hold KeyBufferSize bytes.
void TLbBlowfish::GetKey(void* Key) const { std::memcpy(Key, FKey.data(), FKey.size()); }
void TLbBlowfish::SetKey(const void* Key) { std::memcpy(FKey.data(), Key, FKey.size()); }
