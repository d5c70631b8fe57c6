#include "settings/seal.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "cipher/cipher_error.h"
#include "cipher/stream.h"
#include "settings/master_password.h"
#include "shell/directories.h"

namespace qm {

namespace {

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p; the folders it creates get `mode`.
void MakeFolders(const std::string& path, mode_t mode) {
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            throw std::runtime_error("Cannot create folder \"" + partial + "\". " +
                                     std::strerror(errno));
    }
}


bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The cipher creates new outputs 0600 but keeps the mode of one it truncates.
void MakePrivate(const std::string& path) {
    if (FileExists(path)) ::chmod(path.c_str(), 0600);
}

}  // namespace

std::string SettingsPassphrase() {
    if (const char* p = std::getenv(kSettingsPassphraseVariable); p && *p) return p;
    return std::string(kBuiltInSettingsPassphrase);
}

std::string ExecutablePath() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string SettingsFolder() {
    if (const char* dir = std::getenv(kConfigDirVariable); dir && *dir) {
        std::string folder = WithoutTrailingSlash(dir);
        MakeFolders(folder, 0700);
        return folder;
    }
    std::string exe = ExecutablePath();
    if (!exe.empty()) {
        std::string folder = FolderOf(exe);
        if (!IsSystemProgramFolder(folder) && ::access(folder.c_str(), W_OK) == 0) return folder;
    }
    return FallbackSettingsFolder();
}

bool IsSystemProgramFolder(const std::string& folder) {
    static constexpr std::string_view kSystemFolders[] = {
        "/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games",
        "/usr/local/bin", "/usr/local/sbin", "/usr/local/games", QM_INSTALL_FULL_BINDIR};
    const std::string plain = WithoutTrailingSlash(folder);
    for (std::string_view system : kSystemFolders)
        if (plain == system) return true;
    return false;
}

std::string FallbackSettingsFolder() {
    std::string config = XdgConfigHome();
    if (config.empty()) config = "/.config";  // no home at all: as the old rule did with "/"
    std::string folder = config + "/quillmark";
    MakeFolders(folder, 0700);
    return folder;
}

std::string ResolveInFolder(const std::string& folder, const std::string& name) {
    std::string canonical = LowerAscii(name);
    std::string found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            std::string entry = e->d_name;
            if (LowerAscii(entry) != canonical) continue;
            if (entry == canonical || found.empty() || entry < found) found = entry;
            if (entry == canonical) break;
        }
        ::closedir(dir);
    }
    std::string base = folder == "/" ? "" : folder;
    return base + "/" + (found.empty() ? canonical : found);
}

bool IsPlainSettings(std::string_view bytes) {
    return IniDocument(bytes).hasSection(kSettingsSection);
}

TSettingsSeal::TSettingsSeal(TComponentOwner& window, cipher::FileCipher& rd2, TAMHFileOp& AMHFileOp1,
                             std::string folder)
    : ovcstate(window),
      window_(window),
      rd2_(rd2),
      copy_(AMHFileOp1),
      folder_(folder.empty() ? SettingsFolder() : WithoutTrailingSlash(std::move(folder))) {
    OvcIniFileStore1.IniFileName = std::string(kSettingsIniFileName);
    OvcIniFileStore1.UseExeDir = true;
    OvcIniFileStore1.Folder = folder_;
    OvcIniFileStore1.Decode = [this](const std::string& bytes) { return PlainText(bytes); };
    ovcstate.Section = std::string(kSettingsSection);
    ovcstate.Storage = &OvcIniFileStore1;
    ovcstate.Active = true;
    ovcstate.StoredProperties.assign(kSettingsStoredProperties.begin(),
                                     kSettingsStoredProperties.end());
}

std::string TSettingsSeal::SettingsFile() const {
    return ResolveInFolder(folder_, std::string(kSettingsFileName));
}

std::string TSettingsSeal::WorkingCopy() const {
    return ResolveInFolder(folder_, std::string(kSettingsWorkingCopyName));
}

void TSettingsSeal::GenerateKey() {
    rd2_.setKeyFromPassphrase(SettingsPassphrase());
    keyed_ = true;
}

std::optional<std::string> TSettingsSeal::PlainText(const std::string& bytes) const {
    if (bytes.empty() || IsPlainSettings(bytes)) return bytes;
    if (!keyed_) return std::nullopt;
    cipher::MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    cipher::MemoryStream out;
    try {
        rd2_.decryptStream(in, out);
    } catch (const cipher::CipherError&) {
        return bytes;  // not sealed under this key: taken as it stands
    }
    return std::string(out.data().begin(), out.data().end());
}

void TSettingsSeal::Copy(const std::string& from, const std::string& to) {
    // Both files hold the passphrases, whatever mode the source had.
    std::optional<mode_t> mode = copy_.Mode;
    bool durable = copy_.Durable;
    copy_.Operation = foCopy;
    copy_.FilesFrom = {from};
    copy_.FilesTo = {to};
    copy_.Mode = 0600;
    copy_.Durable = true;
    copy_.Execute();
    copy_.Mode = mode;
    copy_.Durable = durable;
}

void TSettingsSeal::UnsealSettingsFile() {
    std::string file = SettingsFile();
    if (!FileExists(file)) return;
    std::string copy = WorkingCopy();
    std::optional<std::string> bytes = ReadWholeFile(file);
    MakePrivate(file);
    MakePrivate(copy);
    if (bytes && !bytes->empty() && IsPlainSettings(*bytes)) {
        // Left plain by an end that bypassed the seal: decrypting it would
        // turn the user's settings into garbage.
        Copy(file, copy);
        return;
    }
    try {
        rd2_.decryptFile(file, copy);
    } catch (const cipher::CipherError&) {
        KeepUnreadable(file, *bytes);
        throw;
    }
    // Not settings once decrypted (sealed under another passphrase, damaged):
    // the copy below and later seals replace it, so its bytes are kept aside.
    if (auto plain = ReadWholeFile(copy); !plain || !IsPlainSettings(*plain))
        KeepUnreadable(file, *bytes);
    Copy(copy, file);
}

void TSettingsSeal::KeepUnreadable(const std::string& file, const std::string& bytes) {
    if (bytes.empty()) return;  // nothing to lose
    std::string aside = file + ".unreadable";
    for (int n = 2; FileExists(aside); ++n) aside = file + ".unreadable." + std::to_string(n);
    WriteFileAtomically(aside, bytes, 0600);
}

void TSettingsSeal::SealSettingsFile() {
    // A master password that an older installation kept in the clear is
    // stored as its hash from the first seal on.
    if (auto* mp = dynamic_cast<TLabel*>(window_.FindComponent("mp")))
        HashClearTextMasterPassword(*mp);
    ovcstate.SaveState();
    std::string file = SettingsFile();
    std::string copy = WorkingCopy();
    MakePrivate(copy);
    rd2_.encryptFile(file, copy);
    Copy(copy, file);
}

}  // namespace qm
