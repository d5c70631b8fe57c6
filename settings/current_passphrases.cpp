#include "settings/current_passphrases.h"

#include <initializer_list>

namespace qm {

void TForm4::ShowPassphrases(const MainWindowControls& main) {
    Label1.Caption = main.ENBLOWFISH.Caption;
    Label2.Caption = main.ENDES.Caption;
    Label3.Caption = main.EN3DES.Caption;
    Label4.Caption = main.ENDRDL.Caption;
    ShowModal();
}

TComponent* TForm4::FindComponent(std::string_view name) {
    for (TComponent* c : std::initializer_list<TComponent*>{&Label1, &Label2, &Label3, &Label4})
        if (c->Name() == name) return c;
    return nullptr;
}

}  // namespace qm
