#pragma once
// Runs the real lok binary in a folder and collects what it printed.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace qm {

// The lok binary under test.
const std::string& lokPath();

// In a child process: changes to `cwd` and becomes lok with `args`
// (exit status 127 when that fails).
[[noreturn]] void execLok(const std::vector<std::string>& args, const std::filesystem::path& cwd);

// `n` bytes of a fixed pseudo-random sequence.
std::string randomText(std::size_t n, unsigned seed);

// A passphrase file only its owner may read, as lok asks.
void writeKey(const std::filesystem::path& p, const std::string& text);

using LokResult = ProcessResult;

// Standard input is `input` (/dev/null unless given).
LokResult runLok(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                 const std::filesystem::path& input = "/dev/null");

// The same with pipes for standard input (fed `input`, then closed) and
// standard output, as in `producer | lok ... | consumer`.
LokResult runLokPiped(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                      const std::string& input);

// A fresh folder under the test's temporary directory, removed afterwards.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The trash lok uses: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash (the
// test's private home either way; some tests unset XDG_DATA_HOME).
std::filesystem::path trashFolder();

void writeFile(const std::filesystem::path& p, const std::string& bytes);
// Takes a .lok file's record away: a file as an installation that keeps
// none wrote it.
void dropRecord(const std::filesystem::path& p);
std::string readFile(const std::filesystem::path& p);
// Names in a folder, sorted; shows stray temporary files.
std::vector<std::string> listDir(const std::filesystem::path& dir);

}  // namespace qm
