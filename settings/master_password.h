#pragma once
// Every place that compares an entry with the master password `mp` asks here.

#include <string_view>

// True when the entry is the master password held in `mp`.
bool MasterPasswordMatches(std::string_view entry, std::string_view mp);
