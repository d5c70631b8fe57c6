#pragma once
// The core of a modal window: its controls live in the window's logic class,
// which derives from this. Showing it is left to a presenter: the desktop
// program runs the Qt window, tests press its buttons from a script. Either
// way the window is closed by a handler that sets ModalResult.

#include <functional>
#include <stdexcept>

#include "settings/controls.h"

namespace qm {

enum TModalResult { mrNone, mrOk, mrCancel };

class TForm : public TComponentOwner {
public:
    TModalResult ModalResult = mrNone;

    // Runs until a handler sets ModalResult (a presenter that returns earlier
    // leaves it mrNone) and answers it.
    std::function<void()> Presenter;

    TModalResult ShowModal() {
        if (!Presenter) throw std::logic_error("window shown without a presenter");
        ModalResult = mrNone;
        Presenter();
        return ModalResult;
    }
};

}  // namespace qm
