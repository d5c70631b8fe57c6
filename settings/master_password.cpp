#include "settings/master_password.h"

#include <sodium.h>

#include <stdexcept>

#include "shell/translation.h"

namespace qm {

namespace {

void initSodium() {
    // Safe to repeat; fails only when the library cannot run at all.
    if (sodium_init() < 0)
        throw std::runtime_error(
            translated(QT_TRANSLATE_NOOP("Quillmark", "The password library could not start.")));
}

}  // namespace

bool isMasterPasswordHash(std::string_view stored) {
    if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    initSodium();
    const std::string hash(stored);
    // -1 means the text is no hash string at all; 0 or 1 that it is one.
    return crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool masterPasswordMatches(std::string_view entry, std::string_view stored) {
    if (!isMasterPasswordHash(stored)) return entry == stored;
    const std::string hash(stored);
    return crypto_pwhash_str_verify(hash.c_str(), entry.data(), entry.size()) == 0;
}

std::string hashMasterPassword(std::string_view password) {
    if (password.empty()) return {};
    initSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error(translated(
            QT_TRANSLATE_NOOP("Quillmark", "Not enough memory to protect the master password.")));
    return out;
}

void hashClearTextMasterPassword(std::string& stored) {
    if (stored.empty() || isMasterPasswordHash(stored)) return;
    std::string hash = hashMasterPassword(stored);
    wipeSecret(stored);
    stored = std::move(hash);
}

void wipeSecret(std::string& secret) {
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace qm
