// Pictures of the passphrase setup window, the settings dialog and the
// password prompt for the documentation. Run under a real X server (Xvfb):
//   dialogs_screenshots <folder>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

#include "settings/dialog_texts.h"
#include "settings/dialog_windows.h"
#include "settings/settings.h"
#include "settings/settings_dialogs.h"
#include "settings/ui/passphrase_setup_window.h"
#include "settings/ui/program_settings_window.h"
#include "shell/autostart.h"
#include "shell/ui/qt_prompts.h"

using namespace qm;

namespace {

// Every passphrase prompt answers the same text, so boxes end up set.
class FixedPrompts : public Prompts {
public:
    MsgResult messageBox(const std::string&, const std::string&, MsgIcon, MsgButtons) override {
        return MsgResult::Ok;
    }
    std::optional<std::string> enterPassword(const std::string&, const std::string&,
                                             bool) override {
        return "example";
    }
    std::optional<std::string> selectFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

class NoHost : public SettingsHost {
public:
    void sealSettings() override {}
    void terminate() override {}
    void endProgram() override {}
    void setSecureMode(bool) override {}
};

// Nothing opens another window here.
class NoWindows : public DialogWindows {
public:
    void show(PassphraseSetup&) override {}
    void show(ProgramSettings&) override {}
    void show(PassphraseViewer&) override {}
};

bool Save(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    window.hide();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    FixedPrompts prompts;
    NoHost host;
    NoWindows windows;
    Settings settings;
    Autostart autostart;
    SettingsDialogs dialogs(settings, autostart, prompts, host, windows);
    bool ok = true;

    dialogs.passphraseSetup.setSystemActive(0, true);
    dialogs.passphraseSetup.setSystemActive(2, true);
    PassphraseSetupWindow setup(dialogs.passphraseSetup);
    ok &= Save(setup, out.filePath("passphrase-setup.png"));

    dialogs.programSettings.loadFromSettings();
    ProgramSettingsWindow programSettings(dialogs.programSettings);
    ok &= Save(programSettings, out.filePath("program-settings.png"));

    PasswordPromptWindow prompt(QString::fromUtf8(texts::kEnterPassphrase[0]), false);
    prompt.passwordEdit->setText("example");
    prompt.passwordEdit->deselect();
    ok &= Save(prompt, out.filePath("password-prompt.png"));
    return ok ? 0 : 1;
}
