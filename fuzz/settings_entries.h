#pragma once
// The settings table's entries of one kind, in the table's order, for the
// settings targets to pick from.

#include <vector>

#include "settings/settings.h"

namespace qm {

inline std::vector<const SettingEntry*> settingEntries(SettingKind kind) {
    std::vector<const SettingEntry*> out;
    for (const SettingEntry& entry : kSettingsTable)
        if (entry.kind == kind) out.push_back(&entry);
    return out;
}

}  // namespace qm
