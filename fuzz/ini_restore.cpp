// The INI reader and writer and the settings restore over any text. Input: the
// settings text up to the first NUL byte, then changes to make (a selector
// byte and a value up to the next NUL, repeated).
//
// What must hold:
// - text that is read and not written comes back byte for byte;
// - no value read is longer than 2047 characters;
// - whatever the text held, the values a restore took and every value set
//   afterwards come back exactly from the next restore after a save, and
//   entries the save does not own keep their values.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/settings_entries.h"
#include "settings/settings.h"
#include "shell/ini_document.h"

using namespace qm;

namespace {

// One restore into fresh settings.
Settings restored(const IniDocument& ini) {
    Settings settings;
    readSettings(ini, settings);
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes fb(data, size);
    const std::string text = fb.Piece();

    IniDocument ini(text);
    FUZZ_CHECK(ini.content() == text);
    // Entries of a section this program never writes must survive its saves.
    const auto others = ini.readSection("Other");
    for (const auto& [key, value] : ini.readSection("Set")) {
        (void)key;
        FUZZ_CHECK(value.size() <= kIniMaxValue);
    }

    Settings settings;
    readSettings(ini, settings);
    const std::vector<const SettingEntry*> texts = settingEntries(SettingKind::Text);
    const std::vector<const SettingEntry*> switches = settingEntries(SettingKind::Switch);
    for (const SettingEntry* entry : texts)
        FUZZ_CHECK(storedValue(settings, *entry).size() <= kIniMaxValue);

    writeSettings(settings, ini);
    FUZZ_CHECK(restored(ini) == settings);

    // Changes the user makes, then a save: the next restore sees them.
    while (fb.Left() > 0) {
        const unsigned sel = fb.Byte();
        std::string value = fb.Piece();
        if (sel & 0x80) {
            takeStoredValue(settings, *switches[sel % switches.size()],
                            (sel & 0x40) ? "True" : "False");
            continue;
        }
        // A line break cannot be carried by an INI line; the prompts that
        // make these values are single-line.
        for (char& c : value)
            if (c == '\n') c = ' ';
        if (value.size() > kIniMaxValue) value.resize(kIniMaxValue);
        takeStoredValue(settings, *texts[sel % texts.size()], value);
    }
    writeSettings(settings, ini);
    FUZZ_CHECK(restored(ini) == settings);
    FUZZ_CHECK(ini.readSection("Other") == others);
    return 0;
}
