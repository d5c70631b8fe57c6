// Start-up's unseal and restore on any settings file, then a seal and the next
// start. Input: a selector byte (bit 0: a working copy already exists, bit 1:
// the file name's letter case differs), then the settings file's bytes.
//
// What must hold:
// - the unseal either succeeds or raises "Invalid file format", and when it
//   fails the settings file keeps every byte it had;
// - after a successful unseal and restore, a seal leaves the settings file
//   and its working copy with the same sealed bytes, and the next start opens
//   them with exactly the values of this run.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cipher/cipher_error.h"
#include "fuzz/fuzz_check.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/file_ops.h"

using namespace qm;

namespace {

void Clear(const std::string& dir);

// Made once and kept for the process; removed at exit.
const std::string& Folder() {
    static const std::string* folder = [] {
        ::unsetenv(kSettingsPassphraseVariable);
        std::string pattern = "/dev/shm/qm-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            pattern = "/tmp/qm-fuzz-XXXXXX";
            FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        }
        auto* f = new std::string(pattern);
        std::atexit([] {
            Clear(*folder);
            ::rmdir(folder->c_str());
        });
        return f;
    }();
    return *folder;
}

void Clear(const std::string& dir) {
    for (const char* n : {"quillmark.ini", "quillmark.cfg", "Quillmark.INI"})
        ::unlink((dir + "/" + n).c_str());
}

void Write(const std::string& path, const std::string& bytes) {
    FUZZ_CHECK(writeFileAtomically(path, bytes, 0600));
}

std::string Read(const std::string& path) {
    auto b = readWholeFile(path);
    FUZZ_CHECK(b && b.value.has_value());
    return *b.value;
}

struct Run {
    Settings settings;
    SettingsFile file;
    explicit Run(const std::string& dir) : file(dir) { file.setKey(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes fb(data, size);
    const unsigned sel = fb.Byte();
    const std::string bytes = fb.Rest();
    const std::string& dir = Folder();
    Clear(dir);
    const std::string name = (sel & 2) ? "Quillmark.INI" : "quillmark.ini";
    Write(dir + "/" + name, bytes);
    if (sel & 1) Write(dir + "/quillmark.cfg", "stale working copy");

    Settings values;
    {
        Run first(dir);
        FUZZ_CHECK(first.file.path() == dir + "/" + name);
        try {
            first.file.unseal();
        } catch (const cipher::CipherError& e) {
            FUZZ_CHECK(std::strcmp(e.what(), "Invalid file format") == 0);
            FUZZ_CHECK(Read(dir + "/" + name) == bytes);
            return 0;
        }
        first.file.restore(first.settings);
        first.file.seal(first.settings);
        FUZZ_CHECK(Read(first.file.path()) == Read(first.file.workingCopyPath()));
        values = first.settings;
    }
    Run next(dir);
    next.file.unseal();
    next.file.restore(next.settings);
    FUZZ_CHECK(next.settings == values);
    return 0;
}
