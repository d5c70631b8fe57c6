#include "cipher/lb_rijndael.h"

#include <cstring>

#include "cipher/block_cipher.h"
#include "cipher/lb_component.h"
#include "cipher/lb_format.h"
#include "cipher/secure.h"

TLbRijndael::~TLbRijndael() { qm::cipher::SecureZero(FKey.data(), FKey.size()); }

void TLbRijndael::EncryptStream(TStream& InStream, TStream& OutStream) {
    const auto cipher = qm::cipher::MakeAES(FKey.data(), std::size_t(FKeyLength));
    qm::cipher::EncryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLbRijndael::DecryptStream(TStream& InStream, TStream& OutStream) {
    const auto cipher = qm::cipher::MakeAES(FKey.data(), std::size_t(FKeyLength));
    qm::cipher::DecryptStreamWith(CipherMode, *cipher, InStream, OutStream, OnProgress);
}

void TLbRijndael::EncryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { EncryptStream(in, out); });
}

void TLbRijndael::DecryptFile(const std::string& InFile, const std::string& OutFile) {
    qm::cipher::RunFileOperation(InFile, OutFile,
                                 [this](TStream& in, TStream& out) { DecryptStream(in, out); });
}

std::uint32_t TLbRijndael::EncryptedSize(std::uint32_t Size) const {
    return std::uint32_t((Size / BlockSize + 1) * BlockSize);
}

std::uint64_t TLbRijndael::EncryptedSize64(std::uint64_t Size) const {
    return qm::cipher::PaddedSize(Size, BlockSize);
}

void TLbRijndael::GenerateKey(std::string_view Passphrase) {
    qm::cipher::KeyFromPassphrase(Passphrase, FKey.data(), std::size_t(FKeyLength));
}

void TLbRijndael::RandomizeKey() { qm::cipher::RandomKey(FKey.data(), std::size_t(FKeyLength)); }

void TLbRijndael::GetKey(void* Key) const { std::memcpy(Key, FKey.data(), FKey.size()); }
void TLbRijndael::SetKey(const void* Key) { std::memcpy(FKey.data(), Key, FKey.size()); }

void TLbRijndael::SetKeySize(TLbKeySizeRDL Value) {
    static constexpr std::int32_t kLength[] = {16, 24, 32};
    if (Value > ks256) return;
    FKeySize = Value;
    FKeyLength = kLength[Value];
}
