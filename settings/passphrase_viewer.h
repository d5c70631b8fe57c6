#pragma once
// "Current Passphrase Settings": the four passphrases in plain text, one
// group per system; "OK" closes it.

#include <array>
#include <string>

#include "cipher/systems.h"

namespace qm {

class DialogWindows;
struct Settings;

class PassphraseViewer {
public:
    explicit PassphraseViewer(DialogWindows& windows) : windows_(windows) {}

    // Takes the passphrases as they are now and shows the window.
    void open(const Settings& settings);
    void load(const Settings& settings);

    // Systems 1 to 4 at index 0 to 3.
    const std::array<std::string, cipher::kSystemCount>& passphrases() const { return passphrases_; }

private:
    DialogWindows& windows_;
    std::array<std::string, cipher::kSystemCount> passphrases_;
};

}  // namespace qm
