/*
 * Declares the Blowfish component, whose 16-byte key lives in the object and whose block size
 * feeds the encrypted-size sums.
 */
#pragma once
// Encryption system 1: this program's Blowfish variant, 8-byte blocks.

#include <array>
#include <cstdint>

#include "cipher/lb_cipher.h"

class TLbBlowfish : public TLbSymmetricCipher {
public:
    static constexpr std::size_t KeyBufferSize = 16;
    static constexpr std::size_t BlockSize = 8;

    TLbBlowfish() = default;
    ~TLbBlowfish() override;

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
    // Copies exactly KeyBufferSize bytes from Key; the next stream call uses them.
    void SetKey(const void* Key);

private:
    // Zero until a key is set, generated or randomized; wiped by the destructor.
    std::array<std::uint8_t, KeyBufferSize> FKey{};
};
