#include "settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "cipher/cipher_error.h"
#include "cipher/stream.h"
#include "settings/master_password.h"
#include "settings/settings.h"
#include "shell/file_ops.h"
#include "shell/folders.h"
#include "shell/ini_document.h"
#include "shell/paths.h"

namespace qm {

namespace {

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The cipher creates new outputs 0600 but keeps the mode of one it truncates.
void makePrivate(const std::string& path) {
    if (fileExists(path)) ::chmod(path.c_str(), 0600);
}

// Both files hold the passphrases, whatever mode the source had. The outcome
// is not examined: the next unseal or seal copies again.
void copyPrivately(const std::string& from, const std::string& to) {
    CopyOptions options;
    options.mode = 0600;
    copyFile(from, to, options);
}

}  // namespace

SettingsWriteError::SettingsWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

std::string settingsPassphrase() {
    if (const char* p = std::getenv(kSettingsPassphraseVariable); p && *p) return p;
    return std::string(kBuiltInSettingsPassphrase);
}

std::string settingsFolder() {
    if (const char* dir = std::getenv(kConfigDirVariable); dir && *dir) {
        std::string folder = withoutTrailingSlash(dir);
        makeFolders(folder, 0700);
        return folder;
    }
    std::string exe = executablePath();
    if (!exe.empty()) {
        std::string folder = folderOf(exe);
        if (!isSystemProgramFolder(folder) && ::access(folder.c_str(), W_OK) == 0) return folder;
    }
    return fallbackSettingsFolder();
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

std::string fallbackSettingsFolder() {
    std::string config = xdgConfigHome();
    if (config.empty()) config = "/.config";  // no home at all: as the old rule did with "/"
    std::string folder = config + "/quillmark";
    makeFolders(folder, 0700);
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

std::optional<std::string> SettingsFile::plainText(const std::string& bytes) const {
    if (bytes.empty() || isPlainSettings(bytes)) return bytes;
    if (!keyed_) return std::nullopt;
    cipher::MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    cipher::MemoryStream out;
    try {
        cipher_.decryptStream(in, out);
    } catch (const cipher::CipherError&) {
        return bytes;  // not sealed under this key: taken as it stands
    }
    return std::string(out.data().begin(), out.data().end());
}

void SettingsFile::restore(Settings& settings) {
    saved_ = false;
    if (std::optional<std::string> bytes = readWholeFile(path())) {
        if (std::optional<std::string> text = plainText(*bytes))
            readSettings(IniDocument(*text), settings);
    }
    restored_ = true;
}

void SettingsFile::save(const Settings& settings) {
    if (!restored_) return;
    const std::string file = path();
    IniDocument ini;
    if (std::optional<std::string> bytes = readWholeFile(file)) {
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
    if (!fileExists(file)) return;
    const std::string copy = workingCopyPath();
    std::optional<std::string> bytes = readWholeFile(file);
    makePrivate(file);
    makePrivate(copy);
    if (bytes && !bytes->empty() && isPlainSettings(*bytes)) {
        // Left plain by an end that bypassed the seal: decrypting it would
        // turn the user's settings into garbage.
        copyPrivately(file, copy);
        return;
    }
    try {
        cipher_.decryptFile(file, copy);
    } catch (const cipher::CipherError&) {
        keepUnreadable(file, *bytes);
        throw;
    }
    // Not settings once decrypted (sealed under another passphrase, damaged):
    // the copy below and later seals replace it, so its bytes are kept aside.
    if (auto plain = readWholeFile(copy); !plain || !isPlainSettings(*plain))
        keepUnreadable(file, *bytes);
    copyPrivately(copy, file);
}

void SettingsFile::keepUnreadable(const std::string& file, const std::string& bytes) {
    if (bytes.empty()) return;  // nothing to lose
    std::string aside = file + ".unreadable";
    for (int n = 2; fileExists(aside); ++n) aside = file + ".unreadable." + std::to_string(n);
    writeFileAtomically(aside, bytes, 0600);
}

void SettingsFile::seal(Settings& settings) {
    // A master password that an older installation kept in the clear is
    // stored as its hash from the first seal on.
    hashClearTextMasterPassword(settings.masterPasswordHash);
    save(settings);
    const std::string file = path();
    const std::string copy = workingCopyPath();
    makePrivate(copy);
    cipher_.encryptFile(file, copy);
    copyPrivately(copy, file);
}

}  // namespace qm
