#include "settings/ovc_state.h"

#include <exception>

#include "shell/text.h"

namespace qm {

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

void TOvcAbstractState::RestoreState() {
    saved_ = false;
    DoRestoreState();
    restored_ = true;
    if (OnRestoreState) OnRestoreState(*this);
}

void TOvcAbstractState::SaveState() {
    if (Active && !restored_) return;
    DoSaveState();
    if (OnSaveState) OnSaveState(*this);
    saved_ = true;
}

void TOvcAbstractState::OwnerCreated() {
    if (Active) RestoreState();
}

void TOvcAbstractState::OwnerCloseQuery(bool canClose) {
    if (canClose && Active) RunHookSave();
}

void TOvcAbstractState::OwnerDestroying() {
    if (Active && !saved_) RunHookSave();
}

void TOvcAbstractState::RunHookSave() {
    try {
        if (HookSave)
            HookSave();
        else
            SaveState();
    } catch (const std::exception& e) {
        if (OnHookError) OnHookError(e.what());
    }
}

std::optional<TOvcProperty> TOvcPropertyList::Find(std::string_view name) const {
    if (auto* label = dynamic_cast<TLabel*>(&component_); label && sameText(name, "Caption")) {
        return TOvcProperty{"Caption", false, [label] { return label->Caption; },
                            [label](const std::string& v) { label->Caption = v; }};
    }
    if (auto* box = dynamic_cast<TCheckBox*>(&component_); box && sameText(name, "Checked")) {
        return TOvcProperty{"Checked", true,
                            [box] { return std::string(box->Checked() ? "True" : "False"); },
                            [box](const std::string& v) {
                                if (sameText(v, "True"))
                                    box->SetChecked(true);
                                else if (sameText(v, "False"))
                                    box->SetChecked(false);
                            }};
    }
    return std::nullopt;
}

void TOvcComponentState::Loaded() {
    if (loaded_) return;
    loaded_ = true;
    std::vector<std::string> kept;
    for (const std::string& item : StoredProperties) {
        std::size_t dot = item.find('.');
        if (dot == std::string::npos) continue;
        std::string_view component = TrimBlanks(std::string_view(item).substr(0, dot));
        std::string_view property = TrimBlanks(std::string_view(item).substr(dot + 1));
        if (component.empty() || property.empty()) continue;
        TComponent* c = owner_.FindComponent(component);
        if (!c) continue;
        bound_.push_back({c, std::string(property)});
        kept.push_back(item);
    }
    StoredProperties = std::move(kept);
}

void TOvcComponentState::DoRestoreState() {
    Loaded();
    if (!Storage) return;
    Storage->Open();
    for (const Entry& e : bound_) {
        try {
            std::optional<TOvcProperty> p = TOvcPropertyList(*e.component).Find(e.property);
            if (!p) continue;
            std::string key = e.component->Name() + "." + p->Name;
            p->Set(Storage->ReadString(Section, key, p->Get()));
        } catch (...) {
            // One property that cannot be read or set does not stop the others.
        }
    }
    Storage->Close();
}

void TOvcComponentState::DoSaveState() {
    Loaded();
    if (!Storage) return;
    Storage->Open();
    try {
        for (const Entry& e : bound_) {
            std::optional<TOvcProperty> p = TOvcPropertyList(*e.component).Find(e.property);
            if (!p) continue;
            Storage->WriteString(Section, e.component->Name() + "." + p->Name, p->Get());
        }
    } catch (...) {
        try {
            Storage->Close();
        } catch (...) {
        }
        throw;
    }
    Storage->Close();
}

}  // namespace qm
