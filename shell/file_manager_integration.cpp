#include "shell/file_manager_integration.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "shell/file_messages.h"
#include "shell/file_ops.h"

namespace qm {

const char* wayWord(Way way) { return way == Way::Encrypt ? "encrypt" : "decrypt"; }

const char* actionName(Way way) {
    return way == Way::Encrypt ? kEncryptActionName : kDecryptActionName;
}

const char* inclusiveName(Way way) {
    return way == Way::Encrypt ? kEitherActionName : kDecryptActionName;
}

const char* description(Way way) {
    return way == Way::Encrypt
               ? "Encrypt the selected files into .lok files, and decrypt the selected .lok "
                 "files, with Quillmark"
               : "Decrypt the selected .lok files with Quillmark";
}

std::string markLine(Way way) { return std::string("X-Quillmark-Action=") + wayWord(way); }

std::string shellQuote(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool hasMarkLine(const std::string& path, Way way) {
    // One that cannot be read holds no mark we can see.
    const auto read = readWholeFile(path);
    if (!read || !read.value) return false;
    const std::string& text = *read.value;
    const std::string mark = markLine(way);
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const bool lineStart = at == 0 || text[at - 1] == '\n' || text[at - 1] == ' ';
        const std::size_t after = at + mark.size();
        if (lineStart && (after == text.size() || text[after] == '\n')) return true;
    }
    return false;
}

unsigned modeOr(const std::string& path, unsigned fallback) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : fallback;
}

Result<> removeIfMarked(const std::string& path, Way way) {
    if (!hasMarkLine(path, way) || ::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
    return {cannotDeleteFile(path, std::strerror(errno))};
}

}  // namespace qm
