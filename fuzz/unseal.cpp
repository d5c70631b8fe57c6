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
#include "fuzz/settings_owner.h"
#include "settings/ovc_store.h"
#include "settings/seal.h"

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
    WriteFileAtomically(path, bytes, path);
}

std::string Read(const std::string& path) {
    std::optional<std::string> b = ReadWholeFile(path);
    FUZZ_CHECK(b.has_value());
    return *b;
}

struct Run {
    FuzzSettingsOwner window;
    TSettingsSeal seal;
    explicit Run(const std::string& dir) : seal(window, window.rd2, window.AMHFileOp1, dir) {
        seal.GenerateKey();
    }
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

    std::string values;
    {
        Run first(dir);
        FUZZ_CHECK(first.seal.SettingsFile() == dir + "/" + name);
        try {
            first.seal.UnsealSettingsFile();
        } catch (const cipher::CipherError& e) {
            FUZZ_CHECK(std::strcmp(e.what(), "Invalid file format") == 0);
            FUZZ_CHECK(Read(dir + "/" + name) == bytes);
            return 0;
        }
        first.seal.ovcstate.RestoreState();
        first.seal.SealSettingsFile();
        FUZZ_CHECK(Read(first.seal.SettingsFile()) == Read(first.seal.WorkingCopy()));
        values = first.window.Values();
    }
    Run next(dir);
    next.seal.UnsealSettingsFile();
    next.seal.ovcstate.RestoreState();
    FUZZ_CHECK(next.window.Values() == values);
    return 0;
}
