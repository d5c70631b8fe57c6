#pragma once
// JvFormPlacement1: keeps the drop window's position across runs in
// $XDG_CONFIG_HOME/Quillmark/placement.ini, section "Software\Quillmark\TForm1".
// Restores on every showing of the window; saves when asked (after a drag,
// before hiding) and at the program's end when nothing was saved since the
// last restore.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "settings/ovc_store.h"
#include "shell/placement_store.h"

namespace qm {

// The placement values in an INI file, through the program's one INI store.
class TIniPlacementStorage : public TPlacementStorage {
  public:
    explicit TIniPlacementStorage(std::string path);

    std::optional<std::string> ReadString(const std::string& key, const std::string& name) override;
    void WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override;

    void Open() override { store_.Open(); }
    void Close() override { store_.Close(); }
    const std::string& Path() const { return path_; }

    // $XDG_CONFIG_HOME (else ~/.config) + "/Quillmark/placement.ini".
    static std::string DefaultPath();

  private:
    std::string path_;
    TOvcIniFileStore store_;
};

class TFormPlacement : public QObject {
    Q_OBJECT
  public:
    // key: "Software\Quillmark\" + the window's class name.
    TFormPlacement(QWidget* window, TPlacementStorage& storage, const std::string& key);

    void RestoreFormPlacement();
    void SaveFormPlacement();
    // The program's end: saves unless that happened since the last restore.
    void SaveAtEnd();

    TJvFormPlacement& Logic() { return logic_; }
    // An error while saving or restoring; the work around it goes on.
    std::function<void(const std::string& message)> OnError;

    static TPlacementScreen CurrentScreen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Save(bool destroying);

    QPointer<QWidget> window_;
    TPlacementStorage& storage_;
    TJvFormPlacement logic_;
};

}  // namespace qm
