/*
 * Implements the DES and two-key Triple-DES components with one frame. A cipher built from FKey on
 * each stream call goes to the shared block-file routines, file calls wrap the stream calls, and
 * the destructors wipe the key. The two classes differ only in the cipher factory and the key
 * buffer size: 8 bytes for DES and 16 for Triple-DES.
 */
#include "cipher/lb_des.h"

#include <cstring>

#include "cipher/block_cipher.h"
#include "cipher/lb_component.h"
#include "cipher/lb_format.h"
#include "cipher/secure.h"

TLbDES::~TLbDES() { qm::cipher::SecureZero(FKey.data(), FKey.size()); }

void TLbDES::EncryptStream(TStream& InStream, TStream& OutStream) {
    // Built per call, so a SetKey or GenerateKey between calls takes effect on the next one.
    const auto cipher = qm::cipher::MakeDES(FKey.data());
    qm::cipher::EncryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLbDES::DecryptStream(TStream& InStream, TStream& OutStream) {
    const auto cipher = qm::cipher::MakeDES(FKey.data());
    qm::cipher::DecryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLbDES::EncryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { EncryptStream(in, out); });
}

void TLbDES::DecryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { DecryptStream(in, out); });
}

std::uint32_t TLbDES::EncryptedSize(std::uint32_t Size) const {
    // With 8-byte blocks, 0 gives 8, 7 gives 8 and 8 gives 16; a whole extra block holds the byte
    // count.
    return std::uint32_t((Size / BlockSize + 1) * BlockSize);
}

std::uint64_t TLbDES::EncryptedSize64(std::uint64_t Size) const {
    return qm::cipher::PaddedSize(Size, BlockSize);
}

// Fills all 8 key bytes, since KeyBufferSize equals the buffer size.
void TLbDES::GenerateKey(std::string_view Passphrase) {
    qm::cipher::KeyFromPassphrase(Passphrase, FKey.data(), KeyBufferSize);
}

// Draws from the system random source and throws ECipherException if it cannot be read.
void TLbDES::RandomizeKey() { qm::cipher::RandomKey(FKey.data(), KeyBufferSize); }

void TLbDES::GetKey(void* Key) const { std::memcpy(Key, FKey.data(), FKey.size()); }
void TLbDES::SetKey(const void* Key) { std::memcpy(FKey.data(), Key, FKey.size()); }

TLb3DES::~TLb3DES() { qm::cipher::SecureZero(FKey.data(), FKey.size()); }

void TLb3DES::EncryptStream(TStream& InStream, TStream& OutStream) {
    // Takes 16 bytes from FKey: bytes 0-7 as key one and 8-15 as key two.
    const auto cipher = qm::cipher::Make3DES(FKey.data());
    qm::cipher::EncryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLb3DES::DecryptStream(TStream& InStream, TStream& OutStream) {
    const auto cipher = qm::cipher::Make3DES(FKey.data());
    qm::cipher::DecryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLb3DES::EncryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { EncryptStream(in, out); });
}

void TLb3DES::DecryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { DecryptStream(in, out); });
}

std::uint32_t TLb3DES::EncryptedSize(std::uint32_t Size) const {
    return std::uint32_t((Size / BlockSize + 1) * BlockSize);
}

std::uint64_t TLb3DES::EncryptedSize64(std::uint64_t Size) const {
    return qm::cipher::PaddedSize(Size, BlockSize);
}

void TLb3DES::GenerateKey(std::string_view Passphrase) {
    // Fills all 16 bytes, so both key halves come from the one passphrase.
    qm::cipher::KeyFromPassphrase(Passphrase, FKey.data(), KeyBufferSize);
}

void TLb3DES::RandomizeKey() { qm::cipher::RandomKey(FKey.data(), KeyBufferSize); }

// The caller's buffer must hold 16 bytes, twice a DES key.
void TLb3DES::GetKey(void* Key) const { std::memcpy(Key, FKey.data(), FKey.size()); }
void TLb3DES::SetKey(const void* Key) { std::memcpy(FKey.data(), Key, FKey.size()); }
