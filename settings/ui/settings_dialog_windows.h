#pragma once
// The settings dialogs' Qt windows: each show runs the dialog's window until
// its logic closes it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "settings/dialog_windows.h"

namespace qm {

class SettingsDialogWindows : public DialogWindows {
public:
    // The windows belong to `owner`; their errors show under `errorTitle`.
    explicit SettingsDialogWindows(QWidget* owner = nullptr, QString errorTitle = {})
        : owner_(owner), errorTitle_(std::move(errorTitle)) {}

    void show(PassphraseSetup& dialog) override;
    void show(ProgramSettings& dialog) override;
    void show(PassphraseViewer& dialog) override;

    // The settings window that is open, if any; another command waits for it.
    QWidget* openWindow() const { return open_.data(); }

private:
    template <class Window, class Dialog>
    void run(Dialog& dialog);

    QPointer<QWidget> owner_;
    QPointer<QWidget> open_;
    QString errorTitle_;
};

}  // namespace qm
