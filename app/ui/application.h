#pragma once
// The desktop program as a whole: its windows, created once in their order
// (TForm1 to TForm9) and living until it ends, the start-up sequence and end
// procedure wired to them, files handed over by later starts, and the end on
// SIGTERM, SIGINT and SIGHUP.

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "app/pipeline.h"
#include "app/startup.h"
#include "shell/ui/form_placement.h"
#include "shell/ui/qt_prompts.h"

class QSocketNotifier;

namespace qm {

class SettingsForms;
class TacOnlyOne;
class TForm1;
class TForm6;
class TForm7;
class TForm8;
class TForm9;

class TQuillmarkApplication : public QObject, public MainWindowActions {
    Q_OBJECT
  public:
    // acOnlyOne1 holds the lock (and listens, when it could) already.
    // arguments: the command line's, without the program's name.
    TQuillmarkApplication(TacOnlyOne& acOnlyOne1, std::vector<std::string> arguments,
                          std::string placementFile = TIniPlacementStorage::DefaultPath());
    ~TQuillmarkApplication() override;

    QtPrompts Prompts;
    TIniPlacementStorage PlacementStorage;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TStartup> Startup;
    std::unique_ptr<SettingsForms> Forms;  // TForm2 to TForm5
    std::unique_ptr<TForm6> Form6;
    std::unique_ptr<TForm7> Form7;
    std::unique_ptr<TForm8> Form8;
    std::unique_ptr<TForm9> Form9;

    // MainWindowActions, for the start-up sequence and the end procedure.
    void ShowPassphraseSetup() override;
    TProPasswordDialog& pas1() override;
    void SetSecureMode(bool on) override;
    void Minimize() override;
    void Terminate() override;

  private:
    void AcceptHandOver();
    void EndOnSignal();

    // The progress log the start-up sequence gets before TForm7 exists.
    class LateLog : public TProgressLog {
      public:
        TProgressLog* Target = nullptr;
        void Clear() override {
            if (Target) Target->Clear();
        }
        void Add(const std::string& line) override {
            if (Target) Target->Add(line);
        }
    } log_;

    TacOnlyOne& acOnlyOne1_;
    QSocketNotifier* handOver_ = nullptr;
    QSocketNotifier* endSignals_ = nullptr;
};

}  // namespace qm
