#pragma once
// The record beside a .lok file this program writes: which systems made it,
// the original's length, and a MAC over the exact .lok bytes under a key
// that only the same passphrases give. It lives in an extended attribute
// (shell/record_attribute.h); the .lok bytes never change. A decryption of
// a file with a record proves that the passphrases and the bytes are the
// ones it was made with; a file without one decrypts as it always did.
// docs/record.md describes the layout.
//
// The MAC is Poly1305 (OpenSSL's) under a key used for one record only:
// keyed BLAKE2b (libsodium's) of a random value kept in the record, under a
// key hashed from the systems' derived keys with a domain string of our own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/file_pass.h"
#include "app/pipeline.h"

struct evp_mac_ctx_st;  // OpenSSL's EVP_MAC_CTX

namespace qm {

struct Record {
    static constexpr std::uint8_t kVersion = 1;
    std::uint8_t version = kVersion;
    std::uint8_t systems = 0;  // bit s set: cipher::kSystems[s] encrypted the file
    std::uint64_t originalLength = 0;
    std::array<std::uint8_t, 16> nonce{};
    std::array<std::uint8_t, 16> tag{};
};

// The attribute's bytes, and back; nullopt for bytes that are not a record
// this version reads.
std::string encodeRecord(const Record& record);
std::optional<Record> decodeRecord(std::string_view bytes);

// The systems that have a passphrase, as Record::systems.
std::uint8_t systemsOf(const SystemPassphrases& passphrases);

// "system 4", "systems 1 and 4", "systems 1, 2 and 4", in the reader's language.
std::string systemsText(std::uint8_t systems);

// The record's secret for a set of passphrases, from their derived keys.
class RecordKey {
public:
    explicit RecordKey(const SystemPassphrases& passphrases);
    ~RecordKey();
    RecordKey(const RecordKey&) = default;
    RecordKey& operator=(const RecordKey&) = default;
    std::uint8_t systems() const { return systems_; }
    const std::array<std::uint8_t, 64>& bytes() const { return bytes_; }

private:
    std::uint8_t systems_ = 0;
    std::array<std::uint8_t, 64> bytes_{};
};

// The MAC of one .lok file's bytes, fed in order as a pass reads or writes
// them.
class RecordMac {
public:
    // A new record's: a fresh random value.
    explicit RecordMac(const RecordKey& key);
    // To check `record`: its own value.
    RecordMac(const RecordKey& key, const Record& record);
    ~RecordMac();
    RecordMac(const RecordMac&) = delete;
    RecordMac& operator=(const RecordMac&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    std::uint64_t length() const { return length_; }
    // The record of the bytes fed, for an original of `originalLength`.
    Record finish(std::uint64_t originalLength);
    // Whether the bytes fed are the ones `record` was made of, under this key.
    bool matches(const Record& record);

private:
    void start(const RecordKey& key);
    std::array<std::uint8_t, 16> tag(const Record& header);

    std::uint8_t systems_;
    std::array<std::uint8_t, 16> nonce_{};
    evp_mac_ctx_st* mac_ = nullptr;
    std::uint64_t length_ = 0;
};

// What a decryption tells when a file does not match its record: what to
// do, and the systems it was encrypted with when they are not the ones given.
class RecordMismatchError : public PipelineError {
public:
    RecordMismatchError(std::uint8_t recorded, std::uint8_t given);
};

// A decryption that asks for a record refused a file without one.
std::string hasNoRecord(const std::string& path);

// lok check: a .lok file's bytes read once against its record; nothing is
// written. `found` gets the record when there is one.
enum class RecordCheck { Matches, Mismatch, None };
RecordCheck checkRecord(const std::string& path, const SystemPassphrases& passphrases,
                        std::optional<Record>& found);

}  // namespace qm
