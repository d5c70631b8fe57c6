#pragma once
// The settings file "quillmark.ini" and its working copy "quillmark.cfg".
// The file is kept encrypted (sealed) while the program does not run, under a
// key derived from the settings passphrase; the working copy receives every
// seal's and unseal's output and is never deleted.
//
// Unseal (start-up): the plain settings end up in both files.
// Seal (every explicit save): save the settings into the file, encrypt it,
// write the sealed bytes as the working copy and over the file.
//
// A settings file left plain (an end that bypassed the seal) is recognised by
// its [Set] section and read without decryption; a sealed one is read in
// memory once the key is set. Every write goes into a private (0600)
// temporary file renamed over the name, so nothing is written through a link
// or into a file someone else made there.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cipher/file_cipher.h"

namespace qm {

struct Settings;

// The built-in settings passphrase every existing sealed settings file uses.
inline constexpr std::string_view kBuiltInSettingsPassphrase =
    "Ddayd Fumb Jaxovmfc Zapu mc Ahngpstbj Rvdomhid Ltd.";
// Replaces the built-in passphrase when set (and not empty).
inline constexpr const char* kSettingsPassphraseVariable = "QUILLMARK_SETTINGS_PASSPHRASE";
// Replaces the settings folder when set (and not empty); created 0700 if missing.
inline constexpr const char* kConfigDirVariable = "QUILLMARK_CONFIG_DIR";

inline constexpr std::string_view kSettingsFileName = "quillmark.ini";
inline constexpr std::string_view kSettingsWorkingCopyName = "quillmark.cfg";

// "Unable to write to %s", with the settings file's full path.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& path);
};

std::string settingsPassphrase();

// $QUILLMARK_CONFIG_DIR when set; else the executable's folder when it may
// hold the settings and is not a system program folder; else
// $XDG_CONFIG_HOME/quillmark (created 0700). No trailing "/". With `create`
// false the folder is only named, never made (a reader such as lok settings
// show leaves no trace).
std::string settingsFolder(bool create = true);
// The user owns the folder, may write there, and neither the group nor others
// may: nobody else can plant a settings file or a working copy in it.
bool mayHoldSettings(const std::string& folder);
// The folders installed programs live in (/usr/bin, /usr/local/bin, ...).
// Root may write there, but passphrases must not land beside system programs.
bool isSystemProgramFolder(const std::string& folder);
// $XDG_CONFIG_HOME/quillmark (else ~/.config/quillmark), created 0700: where
// the settings go when the executable's folder is not the user's to write.
std::string fallbackSettingsFolder(bool create = true);

// True when the bytes are INI text with a [Set] section: a plain settings file.
bool isPlainSettings(std::string_view bytes);

class SettingsFile {
public:
    // An empty folder means settingsFolder().
    explicit SettingsFile(std::string folder = {});

    const std::string& folder() const { return folder_; }
    std::string path() const;             // the resolved "quillmark.ini"
    std::string workingCopyPath() const;  // the resolved "quillmark.cfg"

    // Keys the settings cipher from the settings passphrase. From then on a
    // sealed file reads too (in memory), and the seal can run.
    void setKey();
    bool keyed() const { return keyed_; }

    // The settings the file holds, over `settings`: a missing file or key
    // leaves a setting as it was, and so does every key of a sealed file
    // before setKey.
    void restore(Settings& settings);
    // Writes every setting into the file, keeping its other lines. Does
    // nothing before the first restore: the settings would be defaults, not
    // the user's. Throws SettingsWriteError when the file cannot be written,
    // also for a sealed file before setKey, which it would destroy.
    void save(const Settings& settings);
    bool restored() const { return restored_; }
    // A save has run since the last restore.
    bool saved() const { return saved_; }

    // When the file exists: its plain text is written as the working copy
    // and over the file (SettingsWriteError when one cannot be written). A file shorter than one cipher block that is not plain
    // raises "Invalid file format". A file that does not unseal into
    // settings is first kept aside, byte for byte, as
    // "quillmark.ini.unreadable" (then ".unreadable.2", ...), since the
    // unseal and every later seal write over it.
    void unseal();
    // A clear-text master password becomes its hash, the settings are saved,
    // then the file's plain text is encrypted and written as the working copy
    // and over the file. A failing save ends it before anything is
    // encrypted; a sealed file that cannot be written raises
    // SettingsWriteError with that file's path and leaves saved() false, so
    // the end of the run seals again.
    void seal(Settings& settings);

    // The INI text a settings file's bytes hold: plain bytes as they are,
    // sealed bytes decrypted in memory; nullopt for sealed bytes before
    // setKey. Bytes that cannot be decrypted are taken as they stand.
    std::optional<std::string> plainText(const std::string& bytes) const;

private:
    // The settings cipher over bytes in memory; decrypted throws CipherError.
    std::string decrypted(const std::string& bytes) const;
    std::string encrypted(const std::string& text) const;
    void keepUnreadable(const std::string& file, const std::string& bytes);

    cipher::FileCipher cipher_{cipher::Algorithm::Aes256};
    std::string folder_;
    bool keyed_ = false;
    bool restored_ = false;
    bool saved_ = false;
};

}  // namespace qm
