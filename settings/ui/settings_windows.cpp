#include "settings/ui/settings_windows.h"

#include <QPointer>
#include <QWidget>

#include "settings/settings_forms.h"
#include "settings/ui/current_passphrases_window.h"
#include "settings/ui/passphrase_setup_window.h"
#include "settings/ui/program_settings_window.h"

namespace qm {

namespace {

template <class Window, class Form>
void Attach(Form& form, QWidget* owner) {
    QPointer<QWidget> parent(owner);
    form.Presenter = [&form, parent] {
        Window window(form, parent.data());
        window.exec();
    };
}

}  // namespace

void AttachSettingsWindows(SettingsForms& forms, QWidget* owner) {
    Attach<PassphraseSetupWindow>(forms.Form2, owner);
    Attach<ProgramSettingsWindow>(forms.Form3, owner);
    Attach<CurrentPassphrasesWindow>(forms.Form4, owner);
    Attach<PassphraseSetupWindow>(forms.Form5, owner);
}

}  // namespace qm
