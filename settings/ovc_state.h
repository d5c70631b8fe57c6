#pragma once
// Persisted component properties: RestoreState moves values from a store into
// a window's components, SaveState moves them back. Each entry of
// StoredProperties names a component of the owner and one of its properties,
// "samelock.Checked"; the key in the store is spelled the same way.
//
// Values keep their exact text both ways (the store quotes what needs it). A
// Boolean restores from "True" or "False" in any letter case; any other text
// leaves it as it was. Setting a check box runs its click handling when its
// state changes, as any other change of the box does.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/controls.h"
#include "settings/ovc_store.h"

namespace qm {

class TOvcAbstractState {
public:
    virtual ~TOvcAbstractState() = default;

    bool Active = true;
    std::function<void(TOvcAbstractState&)> OnSaveState;
    std::function<void(TOvcAbstractState&)> OnRestoreState;

    void RestoreState();
    // Does nothing while Active and no restore has run yet: the values in the
    // components would be defaults, not the user's.
    void SaveState();

    bool Restored() const { return restored_; }
    bool Saved() const { return saved_; }

    // The owner window's events, which the window passes on after its own
    // handling (created, close query) or before it (destroying).
    void OwnerCreated();                  // RestoreState when Active
    void OwnerCloseQuery(bool canClose);  // a save when closing is allowed and Active
    void OwnerDestroying();               // a save when Active and none since the restore

    // How those two saves are made: SaveState unless set. The program sets the
    // seal here once it can seal, so a window event never leaves the file plain.
    std::function<void()> HookSave;
    // An error of those two saves; the close or destruction goes on.
    std::function<void(const std::string& message)> OnHookError;

protected:
    virtual void DoRestoreState() = 0;
    virtual void DoSaveState() = 0;

private:
    void RunHookSave();

    bool restored_ = false;
    bool saved_ = false;
};

// One published property of a component: its declared name and its value as
// text ("True"/"False" for a Boolean).
struct TOvcProperty {
    std::string Name;
    bool IsBoolean = false;
    std::function<std::string()> Get;
    // A Boolean takes a value name in any letter case and ignores other text.
    std::function<void(const std::string&)> Set;
};

// The published properties of the setting controls (TLabel.Caption,
// TCheckBox.Checked), found by name without regard to letter case.
class TOvcPropertyList {
public:
    explicit TOvcPropertyList(TComponent& component) : component_(component) {}
    std::optional<TOvcProperty> Find(std::string_view name) const;

private:
    TComponent& component_;
};

class TOvcComponentState : public TOvcAbstractState {
public:
    explicit TOvcComponentState(TComponentOwner& owner) : owner_(owner) {}

    std::string Section;
    TOvcAbstractStore* Storage = nullptr;
    std::vector<std::string> StoredProperties;

    // Binds the list to the owner's components, once: an entry without a full
    // stop, with an empty part, or naming no component is dropped from it.
    // Restore and save bind first when this has not run.
    void Loaded();

protected:
    void DoRestoreState() override;
    void DoSaveState() override;

private:
    struct Entry {
        TComponent* component;
        std::string property;
    };

    TComponentOwner& owner_;
    std::vector<Entry> bound_;
    bool loaded_ = false;
};

}  // namespace qm
