#include "lok_runner.h"

#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace qm {

namespace fs = std::filesystem;

namespace {

const std::string kLok = std::string(QM_BINARY_DIR) + "/cli/lok";

}  // namespace

const std::string& lokPath() { return kLok; }

void execLok(const std::vector<std::string>& args, const fs::path& cwd) {
    if (::chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kLok.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(kLok.c_str(), argv.data());
    _exit(127);
}

void writeKey(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
}

std::string randomText(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

LokResult runLok(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& input) {
    std::vector<std::string> argv{kLok};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.cwd = cwd;
    options.stdinFile = input;
    return runProcess(argv, options);
}

LokResult runLokPiped(const std::vector<std::string>& args, const fs::path& cwd,
                      const std::string& input) {
    std::vector<std::string> argv{kLok};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.cwd = cwd;
    options.feed = input;
    return runProcess(argv, options);
}

ScratchDir::ScratchDir(const std::string& name)
    : path_(fs::temp_directory_path() / ("qm_" + name + "_" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path trashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/nonexistent") / ".local/share/Trash";
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qm

namespace qm {
void dropRecord(const std::filesystem::path& p) {
    if (::removexattr(p.c_str(), "user.quillmark.record") != 0)
        throw std::runtime_error("no record on " + p.string());
}
}  // namespace qm
