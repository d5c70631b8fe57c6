#pragma once
// The master password is kept as a salted, slow password hash (Argon2id,
// libsodium's string format). A stored value that is not such a hash was
// written in the clear by an older installation: it is compared exactly and
// replaced by its hash at the next seal. An empty value means no password.

#include <string>
#include <string_view>

namespace qm {

// True when the entry is the master password `stored` holds.
bool masterPasswordMatches(std::string_view entry, std::string_view stored);

// The value stored for a confirmed password; empty stays empty.
// Throws std::runtime_error when the hash cannot be made (out of memory).
std::string hashMasterPassword(std::string_view password);

// True when `stored` is a password hash rather than a clear text.
bool isMasterPasswordHash(std::string_view stored);

// Replaces a clear-text master password by its hash; a hash or an empty text
// stays as it is. Run before the settings are saved.
void hashClearTextMasterPassword(std::string& stored);

// Overwrites a secret before the string lets go of it, and empties it.
void wipeSecret(std::string& secret);

}  // namespace qm
