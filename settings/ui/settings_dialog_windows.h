#pragma once
// The settings dialogs' Qt windows: each show runs the dialog's window
// modally until its logic closes it.

#include <QPointer>
#include <QWidget>

#include "settings/dialog_windows.h"

namespace qm {

class SettingsDialogWindows : public DialogWindows {
public:
    // The windows belong to `owner`.
    explicit SettingsDialogWindows(QWidget* owner = nullptr) : owner_(owner) {}

    void show(PassphraseSetup& dialog) override;
    void show(ProgramSettings& dialog) override;
    void show(PassphraseViewer& dialog) override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace qm
