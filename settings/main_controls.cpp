#include "settings/main_controls.h"

#include <stdexcept>
#include <string>

namespace qm {

namespace {

template <class T>
T& Find(TComponentOwner& window, const char* name) {
    auto* found = dynamic_cast<T*>(window.FindComponent(name));
    if (!found) throw std::logic_error(std::string("main window has no control ") + name);
    return *found;
}

}  // namespace

MainWindowControls MainWindowControls::From(TComponentOwner& w) {
    return MainWindowControls{
        Find<TLabel>(w, "ENBLOWFISH"), Find<TLabel>(w, "ENDES"),
        Find<TLabel>(w, "EN3DES"),     Find<TLabel>(w, "ENDRDL"),
        Find<TLabel>(w, "mp"),         Find<TCheckBox>(w, "autorun"),
        Find<TCheckBox>(w, "samelock"), Find<TCheckBox>(w, "newlock"),
        Find<TCheckBox>(w, "delorig"), Find<TCheckBox>(w, "pstart"),
        Find<TCheckBox>(w, "startpass"), Find<TCheckBox>(w, "runsecure"),
        Find<TCheckBox>(w, "reqpass"), Find<TCheckBox>(w, "firstrun"),
        Find<TCheckBox>(w, "fileass"), Find<TCheckBox>(w, "shortcut"),
    };
}

}  // namespace qm
