#include "settings/master_password.h"

#include <sodium.h>

#include <stdexcept>

#include "settings/controls.h"

namespace qm {

namespace {

void InitSodium() {
    // Safe to repeat; fails only when the library cannot run at all.
    if (sodium_init() < 0) throw std::runtime_error("The password library could not start.");
}

}  // namespace

bool IsMasterPasswordHash(std::string_view mp) {
    if (mp.empty() || mp.size() >= crypto_pwhash_STRBYTES) return false;
    InitSodium();
    const std::string hash(mp);
    // -1 means the text is no hash string at all; 0 or 1 that it is one.
    return crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool MasterPasswordMatches(std::string_view entry, std::string_view mp) {
    if (!IsMasterPasswordHash(mp)) return entry == mp;
    const std::string hash(mp);
    return crypto_pwhash_str_verify(hash.c_str(), entry.data(), entry.size()) == 0;
}

std::string HashMasterPassword(std::string_view password) {
    if (password.empty()) return {};
    InitSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Not enough memory to protect the master password.");
    return out;
}

void HashClearTextMasterPassword(TLabel& mp) {
    if (mp.Caption.empty() || IsMasterPasswordHash(mp.Caption)) return;
    std::string hash = HashMasterPassword(mp.Caption);
    WipeSecret(mp.Caption);
    mp.Caption = std::move(hash);
}

void WipeSecret(std::string& secret) {
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace qm
