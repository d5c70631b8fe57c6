#pragma once
// The master password `mp` is kept as a salted, slow password hash (Argon2id,
// libsodium's string format). An `mp` that is not such a hash was written in
// the clear by an older installation: it is compared exactly and replaced by
// its hash at the next seal. An empty `mp` means no password.

#include <string>
#include <string_view>

namespace qm {

class TLabel;

// True when the entry is the master password held in `mp`.
bool MasterPasswordMatches(std::string_view entry, std::string_view mp);

// The value `mp` keeps for a confirmed password; empty stays empty.
// Throws std::runtime_error when the hash cannot be made (out of memory).
std::string HashMasterPassword(std::string_view password);

// True when `mp` holds a password hash rather than a clear text.
bool IsMasterPasswordHash(std::string_view mp);

// Replaces a clear-text master password in the label by its hash; a hash or
// an empty text stays as it is. Run before the settings are saved.
void HashClearTextMasterPassword(TLabel& mp);

// Overwrites a secret before the string lets go of it, and empties it.
void WipeSecret(std::string& secret);

}  // namespace qm
