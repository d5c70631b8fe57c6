/*
 * Prints the key that cipher::deriveKey makes from a passphrase file, as lowercase hex on one
 * line. Both --length and -p are required. Any other argument is a usage error, because there is
 * no "--" and no positional argument.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "cipher/passphrase_key.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/options.h"

namespace qm {

namespace {


}  // namespace

int kdfCommand(const Args& given) {
    const CommandSpec& command = *findCommand("kdf");
    const Args args = splitShortOptions(given, optionLetters(command));
    std::optional<std::string> length, path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::fputs(commandHelp(command).c_str(), stdout);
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
    // Each byte is written high nibble first, so 0xA5 prints as "a5" and an n-byte key gives 2n
    // characters.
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
