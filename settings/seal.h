#pragma once
// The settings file "quillmark.ini" is kept encrypted (sealed) while the
// program does not run, under a key derived from the settings passphrase; the
// working copy "quillmark.cfg" receives every seal's and unseal's output.
//
// Unseal (start-up): the plain settings end up in both files.
// Seal (every explicit save): save the settings into the file, encrypt it into
// the working copy, copy that over the file; both then hold the sealed bytes.
//
// A settings file left plain (an end that bypassed the seal) is recognised by
// its [Set] section and read without decryption. Each step replaces the file
// atomically; both files are private (0600).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cipher/file_cipher.h"
#include "settings/controls.h"
#include "settings/ovc_state.h"
#include "settings/ovc_store.h"
#include "shell/file_op.h"

namespace qm {

// The built-in settings passphrase every existing sealed settings file uses.
inline constexpr std::string_view kBuiltInSettingsPassphrase =
    "Ddayd Fumb Jaxovmfc Zapu mc Ahngpstbj Rvdomhid Ltd.";
// Replaces the built-in passphrase when set (and not empty).
inline constexpr const char* kSettingsPassphraseVariable = "QUILLMARK_SETTINGS_PASSPHRASE";
// Replaces the settings folder when set (and not empty); created 0700 if missing.
inline constexpr const char* kConfigDirVariable = "QUILLMARK_CONFIG_DIR";

inline constexpr std::string_view kSettingsSection = "Set";
inline constexpr std::string_view kSettingsFileName = "quillmark.ini";
inline constexpr std::string_view kSettingsWorkingCopyName = "quillmark.cfg";
inline constexpr std::string_view kSettingsIniFileName = "Quillmark";

// The stored properties in the order a new settings file lists them.
inline constexpr std::array<std::string_view, 16> kSettingsStoredProperties = {
    "ENBLOWFISH.Caption", "EN3DES.Caption",    "ENDES.Caption",     "ENDRDL.Caption",
    "autorun.Checked",    "newlock.Checked",   "samelock.Checked",  "startpass.Checked",
    "pstart.Checked",     "reqpass.Checked",   "runsecure.Checked", "firstrun.Checked",
    "mp.Caption",         "delorig.Checked",   "fileass.Checked",   "shortcut.Checked"};

std::string SettingsPassphrase();

// The running executable's full path (/proc/self/exe).
std::string ExecutablePath();

// $QUILLMARK_CONFIG_DIR when set; else the executable's folder when the user
// may write there and it is not a system program folder; else
// $XDG_CONFIG_HOME/quillmark (created 0700). No trailing "/".
std::string SettingsFolder();
// The folders installed programs live in (/usr/bin, /usr/local/bin, ...).
// Root may write there, but passphrases must not land beside system programs.
bool IsSystemProgramFolder(const std::string& folder);
// $XDG_CONFIG_HOME/quillmark (else ~/.config/quillmark), created 0700: where
// the settings go when the executable's folder is not the user's to write.
std::string FallbackSettingsFolder();

// folder + "/" + the entry of `folder` whose name equals `name` without regard
// to letter case (the lower-case spelling when several do), or the lower-case
// spelling of `name` when none exists yet: "Quillmark.INI" and "quillmark.ini"
// are one file.
std::string ResolveInFolder(const std::string& folder, const std::string& name);

// True when the bytes are INI text with a [Set] section: a plain settings file.
bool IsPlainSettings(std::string_view bytes);

// The settings store, the state and the seal of one settings folder. The
// window supplies the controls (found by name), the settings cipher `rd2`
// and the copy component `AMHFileOp1`.
class TSettingsSeal {
public:
    // An empty folder means SettingsFolder().
    TSettingsSeal(TComponentOwner& window, cipher::FileCipher& rd2, TAMHFileOp& AMHFileOp1,
                  std::string folder = {});
    TSettingsSeal(const TSettingsSeal&) = delete;
    TSettingsSeal& operator=(const TSettingsSeal&) = delete;

    TOvcIniFileStore OvcIniFileStore1;
    TOvcComponentState ovcstate;

    const std::string& Folder() const { return folder_; }
    std::string SettingsFile() const;  // the resolved "quillmark.ini"
    std::string WorkingCopy() const;   // the resolved "quillmark.cfg"

    // Keys `rd2` from the settings passphrase. From then on the store reads a
    // sealed file too (in memory) and the seal can run.
    void GenerateKey();
    bool Keyed() const { return keyed_; }

    // When the settings file exists: its plain text goes into the working
    // copy and over the file. A file shorter than one cipher block that is
    // not plain raises "Invalid file format".
    // A file that does not unseal into settings is first kept aside, byte for
    // byte, as "quillmark.ini.unreadable" (then ".unreadable.2", ...), since
    // the unseal and every later seal write over it.
    void UnsealSettingsFile();
    // SaveState (a clear-text master password `mp` becomes its hash first),
    // then the file's plain text is encrypted into the working copy, which is
    // copied over the file. A failing save ("Unable to write
    // to %s") ends it before anything is encrypted.
    void SealSettingsFile();

    // The INI text a settings file's bytes hold: plain bytes as they are,
    // sealed bytes decrypted in memory; nullopt for sealed bytes before
    // GenerateKey. Bytes that cannot be decrypted are taken as they stand.
    std::optional<std::string> PlainText(const std::string& bytes) const;

private:
    void KeepUnreadable(const std::string& file, const std::string& bytes);
    void Copy(const std::string& from, const std::string& to);

    TComponentOwner& window_;
    cipher::FileCipher& rd2_;
    TAMHFileOp& copy_;
    std::string folder_;
    bool keyed_ = false;
};

}  // namespace qm
