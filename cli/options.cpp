/*
 * Turns lok's command-line words into option values and into each system's passphrase.
 * splitShortOptions first writes clustered short options out as separate words. A command's loop
 * then offers each index to takeValueOption, takeOnceOption, takeQuietOption and
 * takePassphraseOption, and each of these moves i past the words it used. The PassphraseSources
 * gathered that way go to refusePassphraseFromInput before any data is read, then to
 * loadPassphrases, which reads files, descriptors or the terminal. The readers zero their buffers
 * with cipher::secureZero on the way out, also when a read or a conversion throws.
 */
#include "cli/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cipher/codepage.h"
#include "cipher/secure.h"
#include "cipher/stream.h"
#include "cipher/systems.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "settings/settings.h"
#include "shell/file_messages.h"
#include "shell/unique_fd.h"

namespace qm {

// With flags "q" and withValue "p", "-qp4=k" gives "-q", "-p", "4=k": at 'q' a flag is pushed, and
// at 'p' the rest of the word becomes the value and the loop over letters stops.
std::vector<std::string> splitShortOptions(const std::vector<std::string>& args,
                                           const OptionLetters& letters) {
    std::vector<std::string> out;
    auto has = [](const std::string& set, char c) { return c != '\0' && set.find(c) != std::string::npos; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            out.insert(out.end(), args.begin() + std::ptrdiff_t(i), args.end());
            break;
        }
        if (a.rfind("--", 0) == 0) {
            out.push_back(a);
            for (const std::string& name : letters.longWithValue)
                if (a == name && i + 1 < args.size()) out.push_back(args[++i]);
            continue;
        }
        if (a.size() < 2 || a[0] != '-') {
            out.push_back(a);
            continue;
        }
        const std::size_t before = out.size();
        for (std::size_t at = 1; at < a.size(); ++at) {
            const char c = a[at];
            if (!has(letters.flags, c) && !has(letters.withValue, c)) {
                // Refused as typed: "unknown option -qx".
                out.resize(before);
                out.push_back(a);
                break;
            }
            out.push_back(std::string{'-', c});
            if (has(letters.withValue, c)) {
                // The rest of the word is the value; without a rest, the next word.
                if (at + 1 < a.size())
                    out.push_back(a.substr(at + 1));
                else if (i + 1 < args.size())
                    out.push_back(args[++i]);
                break;
            }
        }
    }
    return out;
}

bool takeValueOption(const std::vector<std::string>& args, std::size_t& i,
                     const std::string& shortName, const std::string& longName,
                     std::string& value) {
    const std::string& a = args[i];
    // The "--name=value" form is tested first; an empty longName is skipped, since "=" as a prefix
    // would otherwise match any word starting with "=".
    if (!longName.empty() && a.rfind(longName + "=", 0) == 0) {
        value = a.substr(longName.size() + 1);
        return true;
    }
    // An empty argument never matches, so the empty shortName that takePassphraseOption passes
    // cannot match "" on the command line.
    if (a.empty() || (a != shortName && a != longName)) return false;
    if (i + 1 >= args.size()) throw UsageError(lok_text::needsValue(a));
    value = args[++i];
    return true;
}

bool takeOnceOption(const std::vector<std::string>& args, std::size_t& i,
                    const std::string& shortName, const std::string& longName,
                    std::optional<std::string>& value) {
    const std::string given = args[i];
    std::string v;
    if (!takeValueOption(args, i, shortName, longName, v)) return false;
    // The name in messages: the short name when that is what was typed, otherwise the long one,
    // also for "--name=value".
    const std::string name = given == shortName ? shortName : longName;
    if (value) throw UsageError(lok_text::givenTwiceOption(name));
    if (v.empty()) throw UsageError(lok_text::emptyValue(name));
    value = std::move(v);
    return true;
}

bool takeQuietOption(const std::string& arg) {
    if (arg != "-q" && arg != "--quiet") return false;
    setQuiet(true);
    return true;
}

namespace {

int systemNumber(const std::string& text, const std::string& option) {
    // A single digit from 1 to kSystemCount, turned into an index from 0: with four systems "4"
    // gives 3, while "0", "5" and "04" are refused.
    if (text.size() == 1 && text[0] >= '1' && std::size_t(text[0] - '0') <= cipher::kSystemCount)
        return text[0] - '1';
    throw UsageError(lok_text::notASystem(option, text));
}

void checkUnused(const PassphraseSources& s, int n) {
    // A system may have only one source, so any two of file, descriptor and terminal for the same
    // number are refused.
    if (s.file[n] || s.fd[n] || s.ask[n])
        throw UsageError(lok_text::givenTwice(n + 1));
}

}  // namespace

bool takePassphraseOption(const std::vector<std::string>& args, std::size_t& i,
                          PassphraseSources& sources) {
    std::string value;
    if (takeValueOption(args, i, "-p", "--passphrase-file", value)) {
        const auto eq = value.find('=');
        // A missing "=" and an empty path are refused here; an empty system number, as in "=key",
        // is refused by systemNumber.
        if (eq == std::string::npos || eq + 1 == value.size())
            throw UsageError(lok_text::notSystemAndPath(value));
        const int n = systemNumber(value.substr(0, eq), "-p");
        checkUnused(sources, n);
        sources.file[n] = value.substr(eq + 1);
        return true;
    }
    if (takeValueOption(args, i, "", "--passphrase-fd", value)) {
        const auto eq = value.find('=');
        const std::string fd = eq == std::string::npos ? "" : value.substr(eq + 1);
        // At most nine digits keep std::stoi within int, as 999999999 is below 2^31; "3=" and
        // "3=-1" are refused, since a sign is not a digit.
        if (fd.empty() || fd.size() > 9 || fd.find_first_not_of("0123456789") != std::string::npos)
            throw UsageError(lok_text::notSystemAndDescriptor(value));
        const int n = systemNumber(value.substr(0, eq), "--passphrase-fd");
        checkUnused(sources, n);
        sources.fd[n] = std::stoi(fd);
        return true;
    }
    if (takeValueOption(args, i, "", "--ask", value)) {
        const int n = systemNumber(value, "--ask");
        checkUnused(sources, n);
        sources.ask[n] = true;
        return true;
    }
    return false;
}

namespace {

// Reads to the end with a cap (a mistaken path could name a disk image), into
// room taken once, so no copy of a part is left behind in freed memory; then
// drops one trailing line break. `read` is read(2)-like; `tooLong` and
// `failed(errno)` give the error texts.
template <class Read, class TooLong, class Failed>
std::string readPassphraseText(Read read, TooLong tooLong, Failed failed) {
    std::string data;
    data.reserve(kMaxPassphraseFile);
    char buf[4096];
    // Zeroes the read buffer and what has been collected, before each throw.
    auto wipe = [&] {
        cipher::secureZero(buf, sizeof buf);
        cipher::secureZero(data.data(), data.size());
    };
    for (;;) {
        const ssize_t got = read(buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // errno is saved before wipe runs, so the message names the read's own error.
            const int err = errno;
            wipe();
            throw std::runtime_error(failed(err));
        }
        if (got == 0) break;
        // A subtraction that cannot wrap, since data.size() never passes the cap: with 65530 bytes
        // held, a read of 4096 exceeds the 6 left and is refused, while exactly kMaxPassphraseFile
        // bytes are accepted.
        if (std::size_t(got) > kMaxPassphraseFile - data.size()) {
            wipe();
            throw std::runtime_error(tooLong());
        }
        data.append(buf, std::size_t(got));
    }
    cipher::secureZero(buf, sizeof buf);
    // Only one line ending goes: "key\r\n" keeps 3 bytes, "key\n\n" keeps 4, and a lone trailing
    // "\r" stays.
    std::size_t keep = data.size();
    if (keep >= 2 && data.compare(keep - 2, 2, "\r\n") == 0)
        keep -= 2;
    else if (keep > 0 && data.back() == '\n')
        keep -= 1;
    // The dropped bytes are zeroed first; resize alone would leave them in the buffer.
    cipher::secureZero(data.data() + keep, data.size() - keep);
    data.resize(keep);
    return passphraseFromText(std::move(data));
}

}  // namespace

std::string readPassphraseFd(int fd) {
    // Owned from here, so the descriptor is closed on return and on every throw.
    UniqueFd owned(fd);
    return readPassphraseText(
        [&](char* p, std::size_t n) { return ::read(fd, p, n); },
        [&] { return lok_text::descriptorTooLong(fd); },
        [&](int err) { return lok_text::cannotReadDescriptor(fd, std::strerror(err)); });
}

std::string readPassphraseFile(const std::string& path) {
    // One source, one form in every message, as files of data are named.
    const std::string shown = cipher::absolutePath(path);
    // O_NOCTTY keeps a terminal path from becoming lok's controlling terminal; O_CLOEXEC keeps the
    // descriptor out of child processes.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    // Opening a directory read-only can succeed; it is closed and reported as EISDIR through the
    // same message as a failed open.
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fd = UniqueFd();
        errno = EISDIR;
    }
    if (fd.get() < 0)
        throw std::runtime_error(lok_text::cannotOpenPassphraseFile(shown, std::strerror(errno)));
    // The note is only for a regular file with a group or other read bit; when fstat failed, st
    // stays zeroed and no note is given.
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IRGRP | S_IROTH)))
        note(lok_text::passphraseFileReadable(shown));
    return readPassphraseText(
        [&](char* p, std::size_t n) { return ::read(fd.get(), p, n); },
        [&] { return lok_text::passphraseFileTooLong(shown); },
        [&](int err) { return cannotReadFile(shown, std::strerror(err)); });
}

std::string passphraseFromText(std::string text) {
    // One passphrase, one key: text in UTF-8 becomes the bytes the same text
    // typed at --ask or in the desktop program gives; other bytes (a file
    // written in Windows-1252) are the passphrase as they are.
    if (!cipher::isUtf8(text)) return text;
    // Zeroes the UTF-8 input when the function is left, whether the conversion returns or throws.
    struct Wipe {
        std::string& s;
        ~Wipe() { cipher::secureZero(s.data(), s.size()); }
    } wipe{text};
    return cipher::utf8ToWin1252(text);
}

Passphrases::~Passphrases() {
    for (auto& p : *this) cipher::secureZero(p);
}

Passphrases loadPassphrases(const PassphraseSources& sources, bool encrypting) {
    Passphrases out;
    for (std::size_t n = 0; n < cipher::kSystemCount; ++n) {
        // The 1-based number with the system's name, used in the prompts and errors.
        const std::string label = lok_text::systemLabel(int(n) + 1, cipher::kSystems[n].name);
        std::string source;
        // File, descriptor, terminal: at most one is set when the sources come from
        // takePassphraseOption, as checkUnused refuses a second.
        if (sources.file[n]) {
            source = cipher::absolutePath(*sources.file[n]);
            out[n] = readPassphraseFile(*sources.file[n]);
        } else if (sources.fd[n]) {
            source = lok_text::passphraseDescriptor(*sources.fd[n]);
            out[n] = readPassphraseFd(*sources.fd[n]);
        } else if (sources.ask[n]) {
            source = lok_text::kPassphraseTerminal;
            Passphrases typed;  // wiped however this ends
            typed[0] = askPassphrase(lok_text::askPassphrase(label));
            // An empty first answer is refused before the second prompt is shown.
            if (typed[0].empty()) throw std::runtime_error(lok_text::emptyPassphrase(label, source));
            if (encrypting) typed[1] = askPassphrase(lok_text::askPassphraseAgain(label));
            if (encrypting && typed[1] != typed[0])
                throw std::runtime_error(lok_text::passphrasesDiffer(label));
            out[n] = cipher::utf8ToWin1252(typed[0]);
        } else {
            // No source: the string stays empty and the system is skipped, without the checks
            // below.
            continue;
        }
        // A `pass show` that failed gives nothing; that must not turn into a
        // layer left out.
        if (out[n].empty()) throw std::runtime_error(lok_text::emptyPassphrase(label, source));
        // The bytes that become the key, as the settings file would keep them.
        if (encrypting && out[n].size() > kMaxPassphraseLength)
            throw std::runtime_error(lok_text::passphraseTooLong(label, kMaxPassphraseLength));
    }
    return out;
}

void refusePassphraseFromInput(const PassphraseSources& sources,
                               const std::vector<std::string>& inputs) {
    std::vector<struct stat> data;
    for (const std::string& input : inputs) {
        struct stat st {};
        const int got = input == "-" ? ::fstat(STDIN_FILENO, &st) : ::stat(input.c_str(), &st);
        if (got == 0) data.push_back(st);
    }
    // The same device and inode mean the same file, so another path or a hard link to an input
    // still matches.
    auto isInput = [&](const struct stat& st) {
        for (const struct stat& d : data)
            if (d.st_dev == st.st_dev && d.st_ino == st.st_ino) return true;
        return false;
    };
    for (std::size_t n = 0; n < cipher::kSystemCount; ++n) {
        struct stat st {};
        if (sources.file[n] && ::stat(sources.file[n]->c_str(), &st) == 0 && isInput(st))
            throw UsageError(lok_text::passphraseIsInput(n + 1, cipher::absolutePath(*sources.file[n])));
        // A descriptor is compared through fstat: with the input "-", --passphrase-fd 1=0 is
        // standard input itself and is refused.
        if (sources.fd[n] && ::fstat(*sources.fd[n], &st) == 0 && isInput(st))
            throw UsageError(
                lok_text::passphraseIsInput(n + 1, lok_text::passphraseDescriptor(*sources.fd[n])));
    }
}

}  // namespace qm
