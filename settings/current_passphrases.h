#pragma once
// "Current Passphrase Settings": the four passphrases in plain text, one
// group per system; "OK" closes it.

#include <string_view>

#include "settings/controls.h"
#include "settings/form.h"
#include "settings/main_controls.h"

namespace qm {

class TForm4 : public TForm {
public:
    // Passphrases of systems 1 to 4.
    TLabel Label1{"Label1"};
    TLabel Label2{"Label2"};
    TLabel Label3{"Label3"};
    TLabel Label4{"Label4"};

    // Copies the main window's passphrases in and shows the window.
    void ShowPassphrases(const MainWindowControls& main);
    void OKClick() { ModalResult = mrOk; }

    TComponent* FindComponent(std::string_view name) override;
};

}  // namespace qm
