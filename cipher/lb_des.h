#pragma once
// Encryption systems 2 and 3: DES with an 8-byte key, and two-key Triple-DES
// (encrypt, decrypt, encrypt) whose key bytes 0-7 are key one, 8-15 key two.
// Both use 8-byte blocks; key parity bits are ignored.

#include <array>
#include <cstdint>

#include "cipher/lb_cipher.h"

class TLbDES : public TLbSymmetricCipher {
public:
    static constexpr std::size_t KeyBufferSize = 8;
    static constexpr std::size_t BlockSize = 8;

    TLbDES() = default;
    ~TLbDES() override;

    void DecryptFile(const std::string& InFile, const std::string& OutFile) override;
    void DecryptStream(TStream& InStream, TStream& OutStream) override;
    void EncryptFile(const std::string& InFile, const std::string& OutFile) override;
    void EncryptStream(TStream& InStream, TStream& OutStream) override;
    std::uint32_t EncryptedSize(std::uint32_t Size) const override;
    std::uint64_t EncryptedSize64(std::uint64_t Size) const override;
    void GenerateKey(std::string_view Passphrase) override;
    void RandomizeKey() override;

    // The raw key buffer (KeyBufferSize bytes).
    void GetKey(void* Key) const;
    void SetKey(const void* Key);

private:
    std::array<std::uint8_t, KeyBufferSize> FKey{};
};

class TLb3DES : public TLbSymmetricCipher {
public:
    static constexpr std::size_t KeyBufferSize = 16;
    static constexpr std::size_t BlockSize = 8;

    TLb3DES() = default;
    ~TLb3DES() override;

    void DecryptFile(const std::string& InFile, const std::string& OutFile) override;
    void DecryptStream(TStream& InStream, TStream& OutStream) override;
    void EncryptFile(const std::string& InFile, const std::string& OutFile) override;
    void EncryptStream(TStream& InStream, TStream& OutStream) override;
    std::uint32_t EncryptedSize(std::uint32_t Size) const override;
    std::uint64_t EncryptedSize64(std::uint64_t Size) const override;
    void GenerateKey(std::string_view Passphrase) override;
    void RandomizeKey() override;

    // The raw key buffer (KeyBufferSize bytes).
    void GetKey(void* Key) const;
    void SetKey(const void* Key);

private:
    std::array<std::uint8_t, KeyBufferSize> FKey{};
};
