#pragma once
// Start with the session: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/<AppItemName>.desktop whose command is the
// program path alone.

#include <functional>
#include <string>

namespace qm {

enum TRunType { rtRun, rtRunOnce, rtRunOnceEx, rtRunServices, rtRunServicesOnce };

class TAMAutoRun {
public:
    TAMAutoRun() = default;
    // Registers on destruction only when AutoRegister is still true.
    ~TAMAutoRun();
    TAMAutoRun(const TAMAutoRun&) = delete;
    TAMAutoRun& operator=(const TAMAutoRun&) = delete;

    std::string AppItemName;
    bool AutoRegister = true;
    TRunType RunType = rtRun;  // only rtRun has a counterpart; others fail

    // Links a check box (TCheckBox or alike: Checked(), SetChecked(bool) and
    // an OnClick that runs on every change): its click registers (checked) or
    // unregisters (unchecked). Forces AutoRegister false. An OnClick the box
    // had before still runs first. The box must outlive the link.
    template <class Box>
    void SetCheckBox(Box* box) {
        AutoRegister = false;
        if (!box) {
            boxChecked_ = nullptr;
            boxSet_ = nullptr;
            return;
        }
        auto previous = box->OnClick;
        box->OnClick = [this, previous](auto& sender) {
            if (previous) previous(sender);
            if (sender.Checked())
                RegisterAutoRun();
            else
                UnregisterAutoRun();
        };
        boxChecked_ = [box] { return box->Checked(); };
        boxSet_ = [box](bool checked) { box->SetChecked(checked); };
    }
    bool HasCheckBox() const { return static_cast<bool>(boxSet_); }

    // End of loading: sets the linked box to whether the entry exists now
    // (this runs the toggle, which changes nothing).
    void Loaded();

    // Register: writes the entry when none exists (an existing one, even for
    // another path, stays) -> true; false when it existed or on error.
    // Unregister: deletes an existing entry -> true; false when absent.
    // Nothing happens (false) while AppItemName is empty. A true result sets
    // the linked box to checked / unchecked.
    bool RegisterAutoRun();
    bool UnregisterAutoRun();

    bool Exists() const;
    std::string EntryPath() const;  // empty when AppItemName or the folder is

private:
    std::function<bool()> boxChecked_;
    std::function<void(bool)> boxSet_;
};

inline constexpr const char* kAutoRunItemName = "Quillmark";

}  // namespace qm
