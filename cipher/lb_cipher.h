#pragma once
// The cipher component family. Every layer of a .lok file and the sealed
// settings file go through these classes; their names are the ones the forms
// and the settings use.

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

class TStream;

class ECipherException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TLbCipherMode : std::uint8_t { cmECB = 0, cmCBC = 1 };
enum TLbKeySizeRDL : std::uint8_t { ks128 = 0, ks192 = 1, ks256 = 2 };

// Called while a file or stream is processed: bytes of input done, input size.
using TLbProgressEvent = std::function<void(std::uint64_t done, std::uint64_t total)>;

class TLbCipher {
public:
    virtual ~TLbCipher() = default;

    std::string Version() const { return "2.07"; }
    void SetVersion(std::string_view) {}  // accepted and ignored, as the forms expect

    virtual void DecryptFile(const std::string& InFile, const std::string& OutFile) = 0;
    virtual void DecryptStream(TStream& InStream, TStream& OutStream) = 0;
    virtual void EncryptFile(const std::string& InFile, const std::string& OutFile) = 0;
    virtual void EncryptStream(TStream& InStream, TStream& OutStream) = 0;
    virtual std::uint32_t EncryptedSize(std::uint32_t Size) const = 0;
    virtual std::uint64_t EncryptedSize64(std::uint64_t Size) const = 0;

    TLbProgressEvent OnProgress;
};

class TLbSymmetricCipher : public TLbCipher {
public:
    TLbCipherMode CipherMode = cmECB;

    // The passphrase is a byte string (Windows-1252 where it came from text).
    virtual void GenerateKey(std::string_view Passphrase) = 0;
    virtual void RandomizeKey() = 0;
};

class TLbBlowfish;   // 16-byte key, 8-byte blocks
class TLbDES;        // 8-byte key, 8-byte blocks
class TLb3DES;       // 16-byte key (key one, key two), 8-byte blocks
class TLbRijndael;   // 32-byte buffer, 16/24/32 bytes used by KeySize, 16-byte blocks
