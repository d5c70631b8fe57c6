#include <cstdio>
#include <optional>
#include <string>

#include "cipher/passphrase_key.h"
#include "cli/commands.h"
#include "cli/options.h"

namespace qm {

namespace {

const char* const kHelp =
    "Usage: lok kdf --length L -p PATH\n"
    "Prints the first L bytes (at most 256) of the key derived from the\n"
    "passphrase in PATH, as lowercase hexadecimal.\n"
    "\n"
    "  -l, --length L                number of key bytes\n"
    "  -p, --passphrase-file PATH    the passphrase: the text of the file, less\n"
    "                                one trailing line break, read as for\n"
    "                                lok encrypt (UTF-8 into Windows-1252)\n"
    "  -q, --quiet                   no remarks (errors are still shown)\n"
    "  -h, --help                    show this help\n";

}  // namespace

int kdfCommand(const Args& given) {
    const Args args = splitShortOptions(given, {"hq", "lp", {"--length", "--passphrase-file"}});
    std::optional<std::string> length, path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (takeOnceOption(args, i, "-l", "--length", length) ||
            takeOnceOption(args, i, "-p", "--passphrase-file", path) || takeQuietOption(a)) {
            continue;
        }
        throw UsageError("unexpected argument " + a);
    }
    if (!length) throw UsageError("--length is required");
    if (!path) throw UsageError("-p PATH is required");
    // The derivation gives at most kMaxDerivedKey bytes; none is no key.
    if (length->find_first_not_of("0123456789") != std::string::npos || length->size() > 9 ||
        std::stoul(*length) < 1 || std::stoul(*length) > cipher::kMaxDerivedKey)
        throw UsageError("--length expects a number of bytes from 1 to " +
                         std::to_string(cipher::kMaxDerivedKey) + ", got \"" + *length + "\"");

    const auto key = cipher::deriveKey(readPassphraseFile(*path), std::stoul(*length));
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const auto b : key) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    std::printf("%s\n", hex.c_str());
    return 0;
}

}  // namespace qm
