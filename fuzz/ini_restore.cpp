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
#include "fuzz/settings_owner.h"
#include "shell/ini_document.h"
#include "settings/ovc_state.h"
#include "settings/ovc_store.h"

using namespace qm;

namespace {

// The settings text in memory; opened and closed like the file store.
class MemoryStore : public TOvcAbstractStore {
public:
    explicit MemoryStore(std::string text) : ini(text) {}
    std::string ReadString(const std::string& s, const std::string& k,
                           const std::string& d) override {
        return ini.readString(s, k, d);
    }
    void WriteString(const std::string& s, const std::string& k, const std::string& v) override {
        ini.writeString(s, k, v);
    }
    IniDocument ini;

protected:
    void DoOpen() override {}
    void DoClose() override {}
};

void Bind(TOvcComponentState& state, TOvcAbstractStore& store) {
    state.Section = "Set";
    state.Storage = &store;
    state.StoredProperties = {
        "ENBLOWFISH.Caption", "EN3DES.Caption",    "ENDES.Caption",     "ENDRDL.Caption",
        "autorun.Checked",    "newlock.Checked",   "samelock.Checked",  "startpass.Checked",
        "pstart.Checked",     "reqpass.Checked",   "runsecure.Checked", "firstrun.Checked",
        "mp.Caption",         "delorig.Checked",   "fileass.Checked",   "shortcut.Checked"};
}

// One restore into fresh controls from the store.
std::string RestoredValues(MemoryStore& store) {
    FuzzSettingsOwner w;
    TOvcComponentState state(w);
    Bind(state, store);
    state.RestoreState();
    return w.Values();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes fb(data, size);
    const std::string text = fb.Piece();

    const IniDocument parsed(text);
    FUZZ_CHECK(parsed.content() == text);
    // Entries of a section this program never writes must survive its saves.
    const auto others = parsed.readSection("Other");
    for (const auto& [key, value] : parsed.readSection("Set")) {
        (void)key;
        FUZZ_CHECK(value.size() <= kIniMaxValue);
    }

    MemoryStore store(text);
    FuzzSettingsOwner w;
    TOvcComponentState state(w);
    Bind(state, store);
    state.RestoreState();
    for (TLabel* l : w.Labels()) FUZZ_CHECK(l->Caption.size() <= kIniMaxValue);

    state.SaveState();
    FUZZ_CHECK(RestoredValues(store) == w.Values());

    // Changes the user makes, then a save: the next restore sees them.
    while (fb.Left() > 0) {
        const unsigned sel = fb.Byte();
        std::string value = fb.Piece();
        if (sel & 0x80) {
            w.Boxes()[sel % w.Boxes().size()]->SetChecked(sel & 0x40);
            continue;
        }
        // A line break cannot be carried by an INI line; the prompts that
        // make these values are single-line.
        for (char& c : value)
            if (c == '\n') c = ' ';
        if (value.size() > kIniMaxValue) value.resize(kIniMaxValue);
        w.Labels()[sel % w.Labels().size()]->Caption = value;
    }
    state.SaveState();
    FUZZ_CHECK(RestoredValues(store) == w.Values());
    FUZZ_CHECK(store.ini.readSection("Other") == others);
    return 0;
}
