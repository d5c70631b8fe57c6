#include "settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "cipher/cipher_error.h"
#include "cipher/secure.h"
#include "cipher/stream.h"
#include "settings/master_password.h"
#include "settings/settings.h"
#include "shell/file_ops.h"
#include "shell/folders.h"
#include "shell/ini_document.h"
#include "shell/paths.h"
#include "shell/translation.h"

namespace qm {

namespace {

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Both files hold the passphrases. Each is written into a private (0600)
// temporary file and renamed over its name, so a link or another user's file
// planted at the name is replaced, never written through.
void writePrivately(const std::string& path, std::string_view bytes) {
    if (!writeFileAtomically(path, bytes, 0600)) throw SettingsWriteError(path);
}

void wipe(std::string& text) {
    cipher::secureZero(text.data(), text.size());
    text.clear();
}

// The settings' folder, private; its failure ends the write as every other does.
void makeFoldersOrThrow(const std::string& folder) {
    if (Result<> made = makeFolders(folder, 0700); !made) throw std::runtime_error(made.error);
}

}  // namespace

SettingsWriteError::SettingsWriteError(const std::string& path)
    : std::runtime_error(withArgs(
          //: %1 is a file's full path.
          translated(QT_TRANSLATE_NOOP("Quillmark", "Unable to write to %1")), {path})) {}

std::string settingsPassphrase() {
    if (const char* p = std::getenv(kSettingsPassphraseVariable); p && *p) return p;
    return std::string(kBuiltInSettingsPassphrase);
}

std::string settingsFolder(bool create) {
    if (const char* dir = std::getenv(kConfigDirVariable); dir && *dir) {
        std::string folder = withoutTrailingSlash(dir);
        if (create) makeFoldersOrThrow(folder);
        return folder;
    }
    std::string exe = executablePath();
    if (!exe.empty()) {
        std::string folder = folderOf(exe);
        if (!isSystemProgramFolder(folder) && mayHoldSettings(folder)) return folder;
    }
    return fallbackSettingsFolder(create);
}

bool mayHoldSettings(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

bool isSystemProgramFolder(const std::string& folder) {
    static constexpr std::string_view kSystemFolders[] = {"/bin",
                                                          "/sbin",
                                                          "/usr/bin",
                                                          "/usr/sbin",
                                                          "/usr/games",
                                                          "/usr/local/bin",
                                                          "/usr/local/sbin",
                                                          "/usr/local/games",
                                                          QM_INSTALL_FULL_BINDIR};
    const std::string plain = withoutTrailingSlash(folder);
    for (std::string_view system : kSystemFolders)
        if (plain == system) return true;
    return false;
}

std::string fallbackSettingsFolder(bool create) {
    std::string config = xdgConfigHome();
    if (config.empty()) config = "/.config";  // no home at all: as the old rule did with "/"
    std::string folder = config + "/quillmark";
    if (create) makeFoldersOrThrow(folder);
    return folder;
}

bool isPlainSettings(std::string_view bytes) {
    return IniDocument(bytes).hasSection(kSettingsSection);
}

SettingsFile::SettingsFile(std::string folder)
    : folder_(folder.empty() ? settingsFolder() : withoutTrailingSlash(std::move(folder))) {}

std::string SettingsFile::path() const {
    return resolveInFolder(folder_, std::string(kSettingsFileName));
}

std::string SettingsFile::workingCopyPath() const {
    return resolveInFolder(folder_, std::string(kSettingsWorkingCopyName));
}

void SettingsFile::setKey() {
    cipher_.setKeyFromPassphrase(settingsPassphrase());
    keyed_ = true;
}

std::string SettingsFile::decrypted(const std::string& bytes) const {
    cipher::MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    cipher::MemoryStream out;
    cipher_.decryptStream(in, out);
    std::string text(out.data().begin(), out.data().end());
    cipher::secureZero(out.data().data(), out.data().size());
    return text;
}

std::string SettingsFile::encrypted(const std::string& text) const {
    cipher::MemoryStream in(std::vector<std::uint8_t>(text.begin(), text.end()));
    cipher::MemoryStream out;
    cipher_.encryptStream(in, out);
    cipher::secureZero(in.data().data(), in.data().size());
    return std::string(out.data().begin(), out.data().end());
}

std::optional<std::string> SettingsFile::plainText(const std::string& bytes) const {
    if (bytes.empty() || isPlainSettings(bytes)) return bytes;
    if (!keyed_) return std::nullopt;
    try {
        return decrypted(bytes);
    } catch (const cipher::CipherError&) {
        return bytes;  // not sealed under this key: taken as it stands
    }
}

void SettingsFile::restore(Settings& settings) {
    saved_ = false;
    if (std::optional<std::string> bytes = readWholeFile(path()).valueOrThrow()) {
        if (std::optional<std::string> text = plainText(*bytes))
            readSettings(IniDocument(*text), settings);
    }
    restored_ = true;
}

void SettingsFile::save(const Settings& settings) {
    if (!restored_) return;
    const std::string file = path();
    IniDocument ini;
    if (std::optional<std::string> bytes = readWholeFile(file).valueOrThrow()) {
        std::optional<std::string> text = plainText(*bytes);
        // Writing over text we cannot see would destroy it.
        if (!text) throw SettingsWriteError(file);
        ini = IniDocument(*text);
    }
    writeSettings(settings, ini);
    if (!writeFileAtomically(file, ini.content(), 0600)) throw SettingsWriteError(file);
    saved_ = true;
}

void SettingsFile::unseal() {
    const std::string file = path();
    std::optional<std::string> bytes = readWholeFile(file).valueOrThrow();
    if (!bytes) return;
    const std::string copy = workingCopyPath();
    std::string plain;
    if (!bytes->empty() && isPlainSettings(*bytes)) {
        // Left plain by an end that bypassed the seal: decrypting it would
        // turn the user's settings into garbage.
        plain = *bytes;
    } else {
        try {
            plain = decrypted(*bytes);
        } catch (const cipher::CipherError&) {
            keepUnreadable(file, *bytes);
            throw;
        }
        // Not settings once decrypted (sealed under another passphrase,
        // damaged): the writes below and later seals replace it, so its bytes
        // are kept aside.
        if (!isPlainSettings(plain)) keepUnreadable(file, *bytes);
    }
    wipe(*bytes);
    writePrivately(copy, plain);
    writePrivately(file, plain);
    wipe(plain);
}

void SettingsFile::keepUnreadable(const std::string& file, const std::string& bytes) {
    if (bytes.empty()) return;  // nothing to lose
    std::string aside = file + ".unreadable";
    for (int n = 2; fileExists(aside); ++n) aside = file + ".unreadable." + std::to_string(n);
    // Without the copy aside, the writes that follow would lose those bytes.
    if (!writeFileAtomically(aside, bytes, 0600)) throw SettingsWriteError(aside);
}

void SettingsFile::seal(Settings& settings) {
    // A master password that an older installation kept in the clear is
    // stored as its hash from the first seal on.
    hashClearTextMasterPassword(settings.masterPasswordHash);
    save(settings);
    const std::string file = path();
    std::optional<std::string> text = readWholeFile(file).valueOrThrow();
    if (!text) throw SettingsWriteError(file);
    const std::string sealed = encrypted(*text);
    wipe(*text);
    try {
        writePrivately(workingCopyPath(), sealed);
        writePrivately(file, sealed);
    } catch (const SettingsWriteError&) {
        // No seal was made: the end of the run must seal again.
        saved_ = false;
        throw;
    }
}

}  // namespace qm
