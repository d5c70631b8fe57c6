#pragma once
// Encryption system 4 and the settings cipher: Rijndael (AES), 16-byte blocks,
// 16, 24 or 32 key bytes by KeySize. Uses the CPU's AES instructions when present.

#include <array>
#include <cstdint>

#include "cipher/lb_cipher.h"

class TLbRijndael : public TLbSymmetricCipher {
public:
    static constexpr std::size_t KeyBufferSize = 32;
    static constexpr std::size_t BlockSize = 16;

    TLbRijndael() = default;
    ~TLbRijndael() override;

    void DecryptFile(const std::string& InFile, const std::string& OutFile) override;
    void DecryptStream(TStream& InStream, TStream& OutStream) override;
    void EncryptFile(const std::string& InFile, const std::string& OutFile) override;
    void EncryptStream(TStream& InStream, TStream& OutStream) override;
    std::uint32_t EncryptedSize(std::uint32_t Size) const override;
    std::uint64_t EncryptedSize64(std::uint64_t Size) const override;
    void GenerateKey(std::string_view Passphrase) override;
    void RandomizeKey() override;

    TLbKeySizeRDL KeySize() const { return FKeySize; }
    void SetKeySize(TLbKeySizeRDL Value);  // ks128 -> 16, ks192 -> 24, ks256 -> 32 bytes
    std::int32_t KeyLength() const { return FKeyLength; }

    // The raw key buffer (KeyBufferSize bytes; the first KeyLength() are used).
    void GetKey(void* Key) const;
    void SetKey(const void* Key);

private:
    std::array<std::uint8_t, KeyBufferSize> FKey{};
    TLbKeySizeRDL FKeySize = ks128;
    std::int32_t FKeyLength = 16;
};
