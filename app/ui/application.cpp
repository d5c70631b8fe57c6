#include "app/ui/application.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <iostream>

#include "app/end_signals.h"
#include "app/ui/about_box.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_window.h"
#include "settings/settings_forms.h"
#include "settings/ui/settings_windows.h"
#include "shell/single_instance.h"
#include "shell/ui/file_admin.h"

namespace qm {

TQuillmarkApplication::TQuillmarkApplication(TacOnlyOne& acOnlyOne1,
                                             std::vector<std::string> arguments,
                                             std::string placementFile)
    : PlacementStorage(std::move(placementFile)), acOnlyOne1_(acOnlyOne1) {
    Form1 = std::make_unique<TForm1>(Prompts, PlacementStorage);
    Prompts.SetOwner(Form1.get());
    Startup = std::make_unique<TStartup>(Form1->State, Form1->Pipeline, log_, Prompts, *this,
                                         std::move(arguments));
    Startup->MainWindowCreated();

    Forms =
        std::make_unique<SettingsForms>(Form1->State, Form1->State.AMAutoRun1, Prompts, *Startup);
    AttachSettingsWindows(*Forms, Form1.get());
    Form6 = std::make_unique<TForm6>(Form1->Pipeline, Prompts);
    Form7 = std::make_unique<TForm7>();
    log_.Target = Form7.get();
    Form1->SetProgressWindow(Form7.get());
    Form8 = std::make_unique<TForm8>();
    Form9 = std::make_unique<TForm9>();

    TForm1::Handlers& on = Form1->On;
    on.Startup = [this] { Startup->Timer1Timer(); };
    on.FileAdministration = [this] {
        Form6->show();
        Form6->raise();
        Form6->activateWindow();
    };
    on.ProgramSettings = [this] { Forms->Form3.ShowSettings(); };
    on.SecureProgram = [this] { Forms->SecureProgram1Click(); };
    on.ReleaseProgram = [this] { Forms->ReleaseProgram1Click(); };
    on.About = [this] { Form9->exec(); };
    on.EndProgram = [this] { Startup->EndProgram(); };
    on.StopHandOver = [this] {
        if (handOver_) handOver_->setEnabled(false);
        acOnlyOne1_.StopListening();
    };

    if (acOnlyOne1_.ListenFd() >= 0) {
        handOver_ = new QSocketNotifier(acOnlyOne1_.ListenFd(), QSocketNotifier::Read, this);
        connect(handOver_, &QSocketNotifier::activated, this,
                &TQuillmarkApplication::AcceptHandOver);
    }
    // While the windows still stand as the person left them.
    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [this] { Form1->JvFormPlacement1->SaveAtEnd(); });
    endSignals_ = new QSocketNotifier(TEndSignals::Install(), QSocketNotifier::Read, this);
    connect(endSignals_, &QSocketNotifier::activated, this, &TQuillmarkApplication::EndOnSignal);
}

TQuillmarkApplication::~TQuillmarkApplication() {
    if (Form1) Startup->MainWindowDestroying();
    // Windows go in the reverse of their making; the settings logic (which
    // TForm3's window points into) outlives its windows' owner.
    Form9.reset();
    Form8.reset();
    Form7.reset();
    Form6.reset();
    Form1.reset();
    Forms.reset();
    Startup.reset();
}

void TQuillmarkApplication::AcceptHandOver() {
    if (std::optional<std::string> path = acOnlyOne1_.AcceptHandOver()) Form1->HandOverFile(*path);
}

void TQuillmarkApplication::EndOnSignal() {
    if (TEndSignals::Take() == 0 || Form1->Terminating()) return;
    // Not queued behind a dialog that waits for a person: the session may be
    // ending, and the settings file must be sealed before it does.
    try {
        Startup->EndProgram();
    } catch (const std::exception& e) {
        std::cerr << "quillmark: " << e.what() << "\n";
        Prompts.messageBox(e.what(), kApplicationTitle, MsgIcon::Error, MsgButtons::Ok);
    }
}

void TQuillmarkApplication::ShowPassphraseSetup() {
    Forms->Form2.ShowModal();
}

TProPasswordDialog& TQuillmarkApplication::pas1() {
    return Forms->Form3.pas1;
}

void TQuillmarkApplication::SetSecureMode(bool on) {
    Form1->SetSecureMode(on);
}

void TQuillmarkApplication::Minimize() {
    Form1->MinimizeToTray();
}

void TQuillmarkApplication::Terminate() {
    Form1->Terminate();
}

}  // namespace qm
