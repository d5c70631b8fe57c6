#pragma once
// The hidden controls that hold the program's settings while it runs. They are
// state, not pixels: the desktop windows mirror them, the settings store
// reads and writes them by component and property name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class TComponent {
public:
    explicit TComponent(std::string name) : name_(std::move(name)) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// A label whose Caption is a text setting (a passphrase, the master password).
class TLabel : public TComponent {
public:
    using TComponent::TComponent;
    std::string Caption;
};

// A check box. Its click handling runs on every change of its state, also when
// the program sets it; several rules of the program rely on that.
class TCheckBox : public TComponent {
public:
    TCheckBox(std::string name, bool checked = false)
        : TComponent(std::move(name)), checked_(checked) {}

    bool Checked() const { return checked_; }
    void SetChecked(bool value) {
        if (value == checked_) return;
        checked_ = value;
        if (OnClick) OnClick(*this);
    }

    std::function<void(TCheckBox&)> OnClick;

private:
    bool checked_;
};

// The components a window owns, found by name.
class TComponentOwner {
public:
    virtual ~TComponentOwner() = default;
    virtual TComponent* FindComponent(std::string_view name) = 0;
};

}  // namespace qm
