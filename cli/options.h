#pragma once
// Command-line pieces shared by lok's commands: usage errors, value options,
// and the passphrases of the four encryption systems
// (cipher::kSystems).

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cipher/systems.h"

namespace qm {

// A malformed command line: main prints the text with a hint and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The short and value-taking options of one command, for splitShortOptions.
struct OptionLetters {
    std::string flags;      // short options without a value: "hnq"
    std::string withValue;  // short options that take one: "op"
    std::vector<std::string> longWithValue;  // "--output": the next argument is its value
};

// The command line with short options in getopt's other forms written out
// one by one: "-qn" is "-q -n", "-p4=k" is "-p 4=k", "-oOUT" is "-o OUT",
// and "-qp 4=k" is "-q -p 4=k". An option's value, and everything after
// "--", is left as it is; a word with a letter the command does not know
// stays as typed, for the command to refuse.
std::vector<std::string> splitShortOptions(const std::vector<std::string>& args,
                                           const OptionLetters& letters);

// If args[i] is the option `shortName` or `longName` ("-o X", "--output X",
// "--output=X"), stores its value, moves i to the last argument used and
// returns true. A missing value is a UsageError. Either name may be empty.
bool takeValueOption(const std::vector<std::string>& args, std::size_t& i,
                     const std::string& shortName, const std::string& longName,
                     std::string& value);

// The same for an option that may be given once, with a value that is not
// empty: a second one, or an empty value, is a UsageError rather than a
// value silently taken.
bool takeOnceOption(const std::vector<std::string>& args, std::size_t& i,
                    const std::string& shortName, const std::string& longName,
                    std::optional<std::string>& value);

// Consumes -q or --quiet (setQuiet); false for any other argument.
bool takeQuietOption(const std::string& arg);

// Where each system's passphrase comes from.
struct PassphraseSources {
    std::array<std::optional<std::string>, cipher::kSystemCount> file;  // -p N=PATH, --passphrase-file N=PATH
    std::array<std::optional<int>, cipher::kSystemCount> fd;             // --passphrase-fd N=FD
    std::array<bool, cipher::kSystemCount> ask{};                        // --ask N
};

// Consumes args[i] (and its value) when it is one of
//   -p N=PATH   --passphrase-file N=PATH   --passphrase-file=N=PATH
//   --passphrase-fd N=FD   --passphrase-fd=N=FD
//   --ask N     --ask=N
// moving i to the last argument used and returning true; returns false for
// any other argument. N outside 1..4, or a system named twice, is a UsageError.
bool takePassphraseOption(const std::vector<std::string>& args, std::size_t& i,
                          PassphraseSources& sources);

// The four passphrases as byte strings, index 0 = system 1; an empty one means
// the system is skipped. They go from memory with their holder.
struct Passphrases : std::array<std::string, cipher::kSystemCount> {
    Passphrases() = default;
    Passphrases(const Passphrases&) = default;
    Passphrases& operator=(const Passphrases&) = default;
    explicit Passphrases(const std::array<std::string, cipher::kSystemCount>& from) : std::array<std::string, cipher::kSystemCount>(from) {}
    ~Passphrases();
};

// The passphrases the sources give. Files and descriptors give their text minus one
// trailing line feed (or carriage return plus line feed), through
// passphraseFromText; --ask prompts on the terminal without
// echo, twice when `encrypting`, and turns the typed text into Windows-1252 bytes
// as the desktop program does. A source that gives nothing is an error: a
// system is skipped by naming no source for it. When `encrypting`, a
// passphrase longer than the settings file keeps (kMaxPassphraseLength) is
// refused too; a decryption takes one, so files made with it stay readable.
// Throws std::runtime_error with a readable text.
Passphrases loadPassphrases(const PassphraseSources& sources, bool encrypting);

// Refuses (UsageError) a passphrase file or descriptor that is one of the
// data `inputs` ("-" is standard input): reading the passphrase would take
// the data's first bytes, and the data would lose them. Call it before
// anything is read. Sources or inputs that cannot be looked at are left to
// the read that follows.
void refusePassphraseFromInput(const PassphraseSources& sources,
                               const std::vector<std::string>& inputs);

// A passphrase file is read up to this many bytes ("passphrase file too long").
inline constexpr std::size_t kMaxPassphraseFile = 64 * 1024;

// A passphrase file's text minus exactly one trailing "\n" or "\r\n", through
// passphraseFromText. A note on stderr
// says when the group or others may read the file. A file that cannot be
// opened or read throws std::runtime_error (exit 1, as an empty one does);
// every message names it by its absolute path.
std::string readPassphraseFile(const std::string& path);
// The same for an open descriptor, read to its end and closed.
std::string readPassphraseFd(int fd);

// The passphrase bytes of a file's or descriptor's text: valid UTF-8 is
// converted to Windows-1252 as typed text is (a character Windows-1252 lacks
// throws cipher::CodePageError naming it); anything else is taken byte for
// byte.
std::string passphraseFromText(std::string text);


}  // namespace qm
