/*
 * Builds, encodes and checks the integrity record kept beside a .lok file. RecordKey hashes the
 * enabled systems' derived keys into one 64-byte secret. RecordMac turns that secret and a nonce
 * into a one-time Poly1305 key, takes the file's bytes in order through update, and ends with a
 * trailer of the length, original length, version and systems to make or check the tag.
 * encodeRecord and decodeRecord map a Record to and from the fixed 42-byte attribute, and
 * checkRecord reads one file through all of this.
 */
#include "app/record.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "cipher/file_cipher.h"
#include "cipher/systems.h"
#include "shell/file_messages.h"
#include "shell/record_attribute.h"
#include "shell/translation.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

constexpr std::size_t kOneTimeKey = 32, kTag = 16;  // Poly1305's

// BLAKE2b's personalisation: what keeps these hashes apart from any other
// use of the same keys.
constexpr char kKeyDomain[] = "QuillmarkRecord1";
constexpr char kOneTimeDomain[] = "QuillmarkRecOTK1";
// BLAKE2b's personalisation is exactly 16 bytes, so each string must hold 16 characters plus its
// terminator.
static_assert(sizeof kKeyDomain == 17 && sizeof kOneTimeDomain == 17);

// Version, systems, 64-bit original length, 16-byte nonce and 16-byte tag: 1 + 1 + 8 + 16 + 16 =
// 42 bytes.
constexpr std::size_t kEncodedSize = 1 + 1 + 8 + 16 + 16;

constexpr char kMismatch[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "The passphrases do not match the ones this file was encrypted with, or the file was "
    "changed after it was encrypted.");
//: %1 is the number of an encryption system.
constexpr char kEncryptedWithOne[] = QT_TRANSLATE_NOOP("Quillmark", "It was encrypted with system %1.");
//: %1 is a list of encryption systems' numbers ("1, 2"), %2 the last one.
constexpr char kEncryptedWithMany[] =
    QT_TRANSLATE_NOOP("Quillmark", "It was encrypted with systems %1 and %2.");
//: %1 is a file's path.
constexpr char kNoRecord[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "The file \"%1\" has no record to check the passphrases and its content against.");

void init() {
    // Thread-safe and idempotent; only randombytes needs it.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// Little-endian whatever the host's byte order: 0x0102 is stored as 02 01 followed by six zero
// bytes, and load64 reads it back the same way.
void store64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}

}  // namespace

// Offsets: version at 0, systems at 1, length at 2 to 9, nonce at 10 to 25, tag at 26 to 41.
std::string encodeRecord(const Record& r) {
    std::string out(kEncodedSize, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    p[0] = r.version;
    p[1] = r.systems;
    store64(p + 2, r.originalLength);
    std::memcpy(p + 10, r.nonce.data(), 16);
    std::memcpy(p + 26, r.tag.data(), 16);
    return out;
}

std::optional<Record> decodeRecord(std::string_view bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Any size other than 42, or any other version byte, is not a record this code reads.
    if (bytes.size() != kEncodedSize || p[0] != Record::kVersion) return std::nullopt;
    Record r;
    r.systems = p[1];
    // At least one system must be set, and shifting right by kSystemCount leaves a nonzero value
    // exactly when a bit at or above that index is set.
    if (r.systems == 0 || r.systems >> cipher::kSystemCount) return std::nullopt;
    r.originalLength = load64(p + 2);
    std::memcpy(r.nonce.data(), p + 10, 16);
    std::memcpy(r.tag.data(), p + 26, 16);
    return r;
}

std::uint8_t systemsOf(const SystemPassphrases& passphrases) {
    std::uint8_t systems = 0;
    for (std::size_t s = 0; s < cipher::kSystemCount; ++s)
        if (!passphrases[s].empty()) systems |= std::uint8_t(1u << s);
    return systems;
}

std::string systemsText(std::uint8_t systems) {
    std::vector<std::string> numbers;
    for (std::size_t s = 0; s < cipher::kSystemCount; ++s)
        if (systems & (1u << s)) numbers.push_back(std::to_string(cipher::kSystems[s].number));
    // For systems numbered 1, 2 and 4, head becomes "1, 2" and the last number "4".
    if (numbers.size() == 1) return withArgs(translated(kEncryptedWithOne), {numbers[0]});
    std::string head;
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (i) head += ", ";
        head += numbers[i];
    }
    return withArgs(translated(kEncryptedWithMany), {head, numbers.back()});
}

// Feeds each enabled system's number, key size and derived key into the hash in index order, so
// the same passphrases always give the same 64 bytes. The number and size in front of each key
// make the same key bytes under another system hash differently.
RecordKey::RecordKey(const SystemPassphrases& passphrases) : systems_(systemsOf(passphrases)) {
    crypto_generichash_blake2b_state h;
    const std::uint8_t salt[16] = {};
    // No BLAKE2b key here: the secret comes only from the derived keys fed below.
    crypto_generichash_blake2b_init_salt_personal(&h, nullptr, 0, bytes_.size(), salt,
                                                  reinterpret_cast<const unsigned char*>(kKeyDomain));
    for (std::size_t s = 0; s < cipher::kSystemCount; ++s) {
        if (passphrases[s].empty()) continue;
        cipher::FileCipher c(cipher::kSystems[s].algorithm);
        c.setKeyFromPassphrase(passphrases[s]);
        const std::uint8_t head[2] = {std::uint8_t(cipher::kSystems[s].number), std::uint8_t(c.keySize())};
        crypto_generichash_blake2b_update(&h, head, sizeof head);
        crypto_generichash_blake2b_update(&h, c.key().data(), c.key().size());
    }
    crypto_generichash_blake2b_final(&h, bytes_.data(), bytes_.size());
    // The state has absorbed key material, so it is wiped along with the result's destructor wipe.
    sodium_memzero(&h, sizeof h);
}

RecordKey::~RecordKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

// A fresh random nonce gives each new record its own one-time key; init must run first because
// randombytes_buf needs libsodium started.
RecordMac::RecordMac(const RecordKey& key) : systems_(key.systems()) {
    init();
    randombytes_buf(nonce_.data(), nonce_.size());
    start(key);
}

// Checking reuses the record's nonce, so the same key and record rebuild the writer's one-time
// key.
RecordMac::RecordMac(const RecordKey& key, const Record& record) : systems_(key.systems()) {
    nonce_ = record.nonce;
    start(key);
}

void RecordMac::start(const RecordKey& key) {
    // The one-time key binds the version and the systems as well as the value.
    std::uint8_t in[18];
    in[0] = Record::kVersion;
    in[1] = systems_;
    std::memcpy(in + 2, nonce_.data(), 16);
    std::uint8_t oneTime[kOneTimeKey];
    const std::uint8_t salt[16] = {};
    crypto_generichash_blake2b_salt_personal(oneTime, sizeof oneTime, in, sizeof in, key.bytes().data(),
                                             key.bytes().size(), salt,
                                             reinterpret_cast<const unsigned char*>(kOneTimeDomain));
    // OpenSSL's Poly1305: the same tags as libsodium's, three times as fast
    // here (AVX-512), which keeps the MAC from slowing the pass.
    // Fetched once: a drop of many small files would look it up for each.
    static EVP_MAC* const poly = EVP_MAC_fetch(nullptr, "POLY1305", nullptr);
    mac_ = poly ? EVP_MAC_CTX_new(poly) : nullptr;
    // The one-time key is wiped before the throw as well, whether the fetch or the init failed.
    const bool started = mac_ && EVP_MAC_init(mac_, oneTime, sizeof oneTime, nullptr) == 1;
    sodium_memzero(oneTime, sizeof oneTime);
    if (!started) throw std::runtime_error("OpenSSL offers no Poly1305");
}

RecordMac::~RecordMac() { EVP_MAC_CTX_free(mac_); }  // wipes the key

// Bytes must come in file order; length_ counts them for the trailer.
void RecordMac::update(std::span<const std::uint8_t> bytes) {
    EVP_MAC_update(mac_, bytes.data(), bytes.size());
    length_ += bytes.size();
}

std::array<std::uint8_t, 16> RecordMac::tag(const Record& header) {
    // The lengths after the bytes: no two inputs share a tag by their split.
    std::uint8_t trailer[8 + 8 + 2];
    // The byte count, original length, version and systems all go into the MAC, so altering any
    // field of the record breaks the tag.
    store64(trailer, length_);
    store64(trailer + 8, header.originalLength);
    trailer[16] = header.version;
    trailer[17] = header.systems;
    EVP_MAC_update(mac_, trailer, sizeof trailer);
    std::array<std::uint8_t, kTag> t{};
    std::size_t n = 0;
    // The trailer is fed and the context finalised on each call, so one RecordMac yields one tag:
    // call finish or matches once.
    if (EVP_MAC_final(mac_, t.data(), &n, t.size()) != 1 || n != t.size())
        throw std::runtime_error("Poly1305 failed");
    return t;
}

Record RecordMac::finish(std::uint64_t originalLength) {
    Record r;
    r.systems = systems_;
    r.originalLength = originalLength;
    r.nonce = nonce_;
    // The tag covers the header just filled in, its default version included.
    r.tag = tag(r);
    return r;
}

bool RecordMac::matches(const Record& record) {
    const auto t = tag(record);
    // A record of other systems fails even if the tags agree; crypto_verify_16 compares the tags
    // in constant time.
    return record.systems == systems_ && crypto_verify_16(t.data(), record.tag.data()) == 0;
}

namespace {
std::string mismatchText(std::uint8_t recorded, std::uint8_t given) {
    std::string text = translated(kMismatch);
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict, its
    // bug 105329) on a literal joined to a temporary string.
    if (recorded != given) {
        text += ' ';
        text += systemsText(recorded);
    }
    return text;
}
}  // namespace

RecordMismatchError::RecordMismatchError(std::uint8_t recorded, std::uint8_t given)
    : PipelineError(mismatchText(recorded, given)) {}

std::string hasNoRecord(const std::string& path) { return withArgs(translated(kNoRecord), {path}); }

// Returns None when the attribute is missing or undecodable; otherwise it MACs the whole file in 1
// MiB reads under the given passphrases' key and compares the result with the record.
RecordCheck checkRecord(const std::string& path, const SystemPassphrases& passphrases,
                        std::optional<Record>& found) {
    const InputFile in = openInputFile(path, path);
    const auto attribute = readRecordAttribute(in.fd.get());
    // Failing to read the attribute is an error, while a missing attribute has no value and ends
    // in None.
    if (!attribute) throw PipelineError(cannotOpenFile(path, attribute.error));
    found = attribute.value ? decodeRecord(*attribute.value) : std::nullopt;
    if (!found) return RecordCheck::None;
    RecordMac mac(RecordKey(passphrases), *found);
    std::vector<std::uint8_t> buffer(1u << 20);
    ::posix_fadvise(in.fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    for (;;) {
        const ssize_t n = ::read(in.fd.get(), buffer.data(), buffer.size());
        // An interrupted read is retried; any other failure stops the check.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw PipelineError(cannotOpenFile(path, std::strerror(errno)));
        if (n == 0) break;
        mac.update({buffer.data(), std::size_t(n)});
    }
    // A file that changed while it was read would get a verdict on bytes that are no longer there,
    // so it is refused.
    requireUnchanged(in.fd.get(), in.st, path);
    return mac.matches(*found) ? RecordCheck::Matches : RecordCheck::Mismatch;
}

}  // namespace qm
