#pragma once

namespace qm {

class PassphraseSetup;
class PassphraseViewer;
class ProgramSettings;

// Shows a settings dialog modally until its logic closes it: the dialog's Qt
// window in the desktop program, a script in tests.
class DialogWindows {
public:
    virtual ~DialogWindows() = default;
    virtual void show(PassphraseSetup& dialog) = 0;
    virtual void show(ProgramSettings& dialog) = 0;
    virtual void show(PassphraseViewer& dialog) = 0;
};

}  // namespace qm
