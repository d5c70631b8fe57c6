#include "settings/ovc_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "settings/seal.h"
#include "shell/directories.h"

namespace qm {

EOvcWriteError::EOvcWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

void TOvcAbstractStore::Open() {
    if (openCount_ == 0) DoOpen();
    ++openCount_;
}

void TOvcAbstractStore::Close() {
    if (openCount_ == 0) return;
    if (--openCount_ == 0) DoClose();
}

class TOvcIniFileStore::Scope {
public:
    explicit Scope(TOvcIniFileStore& store) : store_(store), own_(store.OpenCount() == 0) {
        if (own_) store_.Open();
    }
    ~Scope() noexcept(false) {
        if (!own_) return;
        // A failing write already on its way out wins over a failing close.
        if (std::uncaught_exceptions() > 0) {
            try {
                store_.Close();
            } catch (...) {
            }
            return;
        }
        store_.Close();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TOvcIniFileStore& store_;
    bool own_;
};

namespace {

std::string FileNamePart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string TOvcIniFileStore::FileName() const {
    std::string name = IniFileName;
    if (name.empty()) {
        name = FileNamePart(ExecutablePath());
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
        name += ".INI";
    } else if (FileNamePart(name).find('.') == std::string::npos) {
        name += ".INI";
    }
    if (UseExeDir)
        return ResolveInFolder(Folder.empty() ? SettingsFolder() : Folder, FileNamePart(name));
    return ResolveInFolder(FolderPart(name), FileNamePart(name));
}

void TOvcIniFileStore::DoOpen() {
    path_ = FileName();
    ini_ = IniDocument();
    locked_ = false;
    dirty_ = false;
    std::optional<std::string> bytes = ReadWholeFile(path_);
    if (!bytes) return;
    std::optional<std::string> text = Decode ? Decode(*bytes) : bytes;
    if (text)
        ini_ = IniDocument(*text);
    else
        locked_ = true;
}

void TOvcIniFileStore::DoClose() {
    bool write = dirty_;
    dirty_ = false;
    if (write) WriteFileAtomically(path_, ini_.content(), path_);
}

std::string TOvcIniFileStore::ReadString(const std::string& section, const std::string& key,
                                         const std::string& def) {
    Scope scope(*this);
    return ini_.readString(section, key, def);
}

void TOvcIniFileStore::WriteString(const std::string& section, const std::string& key,
                                   const std::string& value) {
    Scope scope(*this);
    // Writing over text we cannot see would destroy it.
    if (locked_) throw EOvcWriteError(path_);
    ini_.writeString(section, key, value);
    dirty_ = true;
}

void TOvcIniFileStore::EraseSection(const std::string& section) {
    Scope scope(*this);
    if (locked_) throw EOvcWriteError(path_);
    ini_.eraseSection(section);
    dirty_ = true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            throw std::runtime_error("Cannot read file \"" + path + "\". " + std::strerror(err));
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

void WriteFileAtomically(const std::string& path, const std::string& content,
                         const std::string& errorPath) {
    if (!qm::WriteFileAtomically(path, std::string_view(content), 0600))
        throw EOvcWriteError(errorPath);
}

}  // namespace qm
