#pragma once
// The "Current Passphrase Settings" window over PassphraseViewer.

#include <array>

#include "settings/passphrase_viewer.h"
#include "settings/ui/dialog_window.h"

class QLabel;
class QPushButton;

namespace qm {

class PassphraseViewerWindow : public DialogWindow {
public:
    explicit PassphraseViewerWindow(PassphraseViewer& viewer, QWidget* parent = nullptr);


protected:
    void sync() override;
    void cancelRequested() override;

private:
    PassphraseViewer& viewer_;
    std::array<QLabel*, cipher::kSystemCount> passphraseLabels_;
};

}  // namespace qm
