// lok check: whether .lok files match their records for the given
// passphrases, read once and nothing written; --show prints a record.

#include <cinttypes>
#include <cstdio>
#include <optional>

#include "app/file_pass.h"
#include "app/record.h"
#include "cipher/stream.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/config_option.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "shell/file_messages.h"
#include "shell/record_attribute.h"

namespace qm {

namespace {

// "1 (Blowfish), 4 (AES-256)"
std::string systemsList(std::uint8_t systems) {
    // Bit s of the mask selects row s of kSystems. For example, a mask of 9 (bits 0 and 3) gives
    // "1 (Blowfish), 4 (AES-256)". Bits at or above kSystemCount are ignored.
    std::string list;
    for (std::size_t s = 0; s < cipher::kSystemCount; ++s)
        if (systems & (1u << s))
            list += (list.empty() ? "" : ", ") + std::to_string(cipher::kSystems[s].number) + " (" +
                    cipher::kSystems[s].name + ")";
    return list;
}

// The worst of the files' statuses: a mismatch or an error over a file
// without a record over a match.
int worse(int a, int b) {
    // Status 1 ranks highest, then kCheckNoRecord, then everything else. On a tie the earlier
    // status is kept, so worse(kCheckNoRecord, 0) stays kCheckNoRecord and worse(1,
    // kCheckNoRecord) is 1.
    auto rank = [](int s) { return s == 1 ? 2 : s == lok_text::kCheckNoRecord ? 1 : 0; };
    return rank(a) >= rank(b) ? a : b;
}

// Reads only the record attribute, with no passphrase. A failed read throws. A missing attribute
// or one decodeRecord cannot decode prints one line and counts as kCheckNoRecord.
int show(const std::string& file, const std::string& shown) {
    const InputFile in = openInputFile(file, shown);
    const auto attribute = readRecordAttribute(in.fd.get());
    if (!attribute) throw PipelineError(cannotOpenFile(shown, attribute.error));
    // decodeRecord is called only when an attribute exists, so "none" and "unknown record" can be
    // printed separately.
    const std::optional<Record> record = attribute.value ? decodeRecord(*attribute.value) : std::nullopt;
    if (!record) {
        std::printf(lok_text::kCheckLine, escapeControls(shown).c_str(),
                    attribute.value ? lok_text::kCheckUnknownRecord : lok_text::kCheckNone);
        return lok_text::kCheckNoRecord;
    }
    std::printf(lok_text::kShowRecord, escapeControls(shown).c_str(), unsigned(record->version),
                systemsList(record->systems).c_str(), record->originalLength);
    return 0;
}

}  // namespace

int checkCommand(const Args& given) {
    const CommandSpec& command = *findCommand("check");
    const Args args = splitShortOptions(given, optionLetters(command));
    PassphraseSources sources;
    std::optional<std::string> config;
    std::vector<std::string> files;
    bool endOfOptions = false, showOnly = false;
    // Options are recognised only before "--". After it, every argument is a file, including ones
    // starting with "-".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!endOfOptions && (a == "-h" || a == "--help")) {
            std::fputs(commandHelp(command).c_str(), stdout);
            return 0;
        }
        if (!endOfOptions && a == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && (takePassphraseOption(args, i, sources) ||
                                     takeConfigOption(args, i, config) || takeQuietOption(a))) {
        } else if (!endOfOptions && a == "--show") {
            showOnly = true;
        } else if (!endOfOptions && a.size() > 1 && a[0] == '-') {
            throw UsageError(lok_text::unknownOption(a));
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) throw UsageError(lok_text::kNoFile);
    int status = 0;
    // --show returns before any passphrase is gathered, so it needs no -p, --ask or --config.
    if (showOnly) {
        for (const auto& file : files) status = worse(status, show(file, cipher::absolutePath(file)));
        return status;
    }
    refusePassphraseFromInput(sources, files);
    // The flag is false, the same value lok decrypt passes for its direction.
    const Passphrases phrases = commandPassphrases(sources, config, false);
    try {
        // A missing passphrase is reported as a usage error, not a pipeline failure.
        requirePassphrase(phrases);
    } catch (const NoPassphraseError&) {
        throw UsageError(lok_text::kNoSystemPassphrase);
    }
    for (const auto& file : files) {
        const std::string shown = escapeControls(cipher::absolutePath(file));
        std::optional<Record> record;
        int own = 0;
        try {
            // checkRecord fills `record`. The Mismatch branch reads it, so that outcome relies on
            // a record having been decoded.
            switch (checkRecord(file, phrases, record)) {
                case RecordCheck::Matches: std::printf(lok_text::kCheckLine, shown.c_str(), lok_text::kCheckMatches); break;
                case RecordCheck::Mismatch:
                    std::printf(lok_text::kCheckLine, shown.c_str(), lok_text::kCheckMismatch);
                    // The systems note is printed only when the record names a different set of
                    // systems than the given passphrases. A mismatch with the same systems shows
                    // the line alone.
                    if (record->systems != systemsOf(phrases))
                        note(shown + ": " + systemsText(record->systems));
                    own = 1;
                    break;
                case RecordCheck::None:
                    std::printf(lok_text::kCheckLine, shown.c_str(), lok_text::kCheckNone);
                    own = lok_text::kCheckNoRecord;
                    break;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, lok_text::kFileFailure, shown.c_str(), escapeControls(e.what()).c_str());
            own = 1;
        }
        status = worse(status, own);
    }
    // The exit status is the worst of all files.
    return status;
}

}  // namespace qm
