// lok's command line: any sequence of arguments through lok's own main, on a
// small set of real files in a scratch folder. Input: arguments, each one
// either a byte choosing a word lok knows (< 0xC0) or, after a byte >= 0xC0,
// raw bytes up to the next NUL. Raw arguments have "/" replaced, so every
// path stays inside the scratch folder, which is the current folder.
//
// What must hold:
// - lok ends with status 0, 1 or 2 and nothing escapes it;
// - whatever happened, no temporary file is left beside the outputs and no
//   work folder in the temporary folder.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cipher/file_cipher.h"
#include "cipher/stream.h"
#include "fuzz/fuzz_check.h"

using namespace qm;

int lok_main(int argc, char** argv);

namespace {

namespace fs = std::filesystem;

const char* const kWords[] = {
    "encrypt", "decrypt", "kdf", "process", "settings", "show", "seal", "unseal", "help",
    "-h", "--help", "-V", "--version", "--", "-", "-p", "--passphrase-file", "--ask",
    "-o", "--output", "-l", "--length", "--config", "--reveal", "--same-location",
    "--no-same-location", "--new-location", "--new-location-cancel", "--delete-original",
    "1=pf", "2=pf", "3=pfcr", "4=pf", "1=pfempty", "0=pf", "5=pf", "1=", "=pf", "1=missing",
    "4=in.txt", "--passphrase-file=2=pf", "--ask=1", "--ask=9", "--output=out.bin",
    "--length=32", "--config=config", "--config=", "--new-location=newdir", "1", "4", "8",
    "32", "256", "257", "0", "-1", "pf", "in.txt", "in.txt.lok", "IN.TXT.LOK", "junk.lok",
    "empty.lok", "empty", "missing", "out.bin", "config", "newdir", ".", "..", "a;b",
    "name with blanks", "x.lok",
};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

std::string g_root;     // ours, in the temporary folder
std::string g_scratch;  // the current folder, inside g_root
bool g_terminal = false;  // --ask would wait for a person

void writeFile(const std::string& name, const std::string& bytes) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::string encrypted(const std::string& plain) {
    cipher::FileCipher bf(cipher::Algorithm::Blowfish);
    bf.setKeyFromPassphrase("secret");
    cipher::MemoryStream in(std::vector<std::uint8_t>(plain.begin(), plain.end())), out;
    bf.encryptStream(in, out);
    return {out.data().begin(), out.data().end()};
}

void resetScratch() {
    for (const auto& e : fs::directory_iterator(g_scratch)) fs::remove_all(e.path());
    fs::create_directory("config");
    fs::create_directory("tmp");
    const std::string plain(300, 'q');
    writeFile("pf", "secret\n");
    writeFile("pfcr", "x\r\n");
    writeFile("pfempty", "");
    writeFile("in.txt", plain);
    writeFile("in.txt.lok", encrypted(plain));
    writeFile("junk.lok", "this is not an encrypted file, only text\n");
    writeFile("empty.lok", "");
    writeFile("empty", "");
    writeFile("config/quillmark.ini",
          "[Set]\r\nENBLOWFISH.Caption=secret\r\nsamelock.Checked=True\r\nfirstrun.Checked=False\r\n");
}

// Names that only a failed or half-done write leaves: hidden temporary files
// beside the outputs and work folders in the temporary folder.
void checkNothingLeft() {
    for (const char* dir : {".", "newdir", "config"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name[0] == '.') {
                std::fprintf(stderr, "left behind: %s/%s\n", dir, name.c_str());
                FUZZ_CHECK(name[0] != '.');
            }
        }
    }
    FUZZ_CHECK(fs::is_empty("tmp"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Without a controlling terminal --ask fails at once instead of waiting.
    ::setsid();
    int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    g_terminal = tty >= 0;
    if (tty >= 0) ::close(tty);

    std::string pattern = (fs::temp_directory_path() / "qm-fuzz-lok-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    g_root = pattern;
    // One level down, so that ".." as a file name stays within our own folder.
    g_scratch = g_root + "/work";
    FUZZ_CHECK(::mkdir(g_scratch.c_str(), 0700) == 0);
    FUZZ_CHECK(::chdir(g_scratch.c_str()) == 0);
    ::setenv("QUILLMARK_CONFIG_DIR", (g_scratch + "/config").c_str(), 1);
    ::setenv("HOME", g_scratch.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_scratch + "/config").c_str(), 1);
    // Replaced outputs go to a trash in plain sight, not to a hidden ~/.local.
    ::setenv("XDG_DATA_HOME", (g_scratch + "/data").c_str(), 1);
    ::unsetenv("QUILLMARK_SETTINGS_PASSPHRASE");
    std::atexit([] {
        std::error_code ec;
        fs::current_path("/", ec);
        fs::remove_all(g_root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes fb(data, size);
    std::vector<std::string> args{"lok"};
    while (fb.Left() > 0 && args.size() < 16) {
        const unsigned b = fb.Byte();
        std::string a;
        if (b < 0xC0) {
            a = kWords[b % kWordCount];
        } else {
            a = fb.Piece();
            for (char& c : a)
                if (c == '/') c = '_';
        }
        if (g_terminal && a.rfind("--ask", 0) == 0) a = "--no-terminal-here";
        args.push_back(a);
    }
    resetScratch();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // lok's temporary folder for this call only: libFuzzer keeps its own
    // files in the usual one.
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string saved = tmpdir ? tmpdir : "";
    ::setenv("TMPDIR", (g_scratch + "/tmp").c_str(), 1);
    const int rc = lok_main(static_cast<int>(args.size()), argv.data());
    if (tmpdir) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    FUZZ_CHECK(rc == 0 || rc == 1 || rc == 2);
    checkNothingLeft();
    return 0;
}
