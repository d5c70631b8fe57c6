#pragma once
// The main window's state as the desktop program owns it: the hidden settings
// controls, the cipher components and the shared file components. The GUI
// mirrors these; the settings store, the pipeline and `lok` read and write them
// directly. One instance lives for the whole run.

#include <string>
#include <string_view>
#include <vector>

#include "cipher/file_cipher.h"
#include "settings/controls.h"
#include "shell/autorun.h"
#include "shell/browse_folder.h"
#include "shell/directories.h"
#include "shell/file_op.h"
#include "shell/prompts.h"

namespace qm {

class MainWindowState : public TComponentOwner {
public:
    explicit MainWindowState(Prompts& prompts);

    // Passphrases of encryption systems 1 to 4, the master password, and the
    // folder and path of the file being processed.
    TLabel ENBLOWFISH{"ENBLOWFISH"};
    TLabel ENDES{"ENDES"};
    TLabel EN3DES{"EN3DES"};
    TLabel ENDRDL{"ENDRDL"};
    TLabel mp{"mp"};
    TLabel Label5{"Label5"};
    TLabel Label6{"Label6"};

    TCheckBox autorun{"autorun", false};
    TCheckBox samelock{"samelock", true};
    TCheckBox newlock{"newlock", false};
    TCheckBox delorig{"delorig", false};
    TCheckBox pstart{"pstart", false};
    TCheckBox startpass{"startpass", false};
    TCheckBox runsecure{"runsecure", false};
    TCheckBox reqpass{"reqpass", false};
    TCheckBox firstrun{"firstrun", true};
    TCheckBox fileass{"fileass", false};
    TCheckBox shortcut{"shortcut", false};

    // Encryption systems 1 to 4, and the settings cipher.
    cipher::FileCipher LbBlowfish1{cipher::Algorithm::Blowfish};
    cipher::FileCipher LbDES1{cipher::Algorithm::Des};
    cipher::FileCipher Lb3DES1{cipher::Algorithm::TripleDes};
    cipher::FileCipher LbRijndael1{cipher::Algorithm::Aes256};
    cipher::FileCipher rd2{cipher::Algorithm::Aes256};

    // The paths of the drop being processed, in the drop target's order.
    std::vector<std::string> ListBox1;

    TAMHFileOp AMHFileOp1{foCopy};
    TAMHFileOp AMHFileOp2{foDelete};

    // Shared by the drop pipeline and the file administration window, so a
    // folder chosen in either is the next prompt's starting folder in both.
    TJvBrowseFolder JvBrowseFolder1;
    TJvDirectories JvDirectories1;

    // Starts the program with the session while `autorun` is checked.
    TAMAutoRun AMAutoRun1;
    // Links AMAutoRun1 to `autorun` and sets the box to whether the entry
    // exists. The desktop program calls it as its main window is created,
    // before the settings restore; lok never does, so it never registers
    // itself to start with the session.
    void LinkAutoRun();

    TComponent* FindComponent(std::string_view name) override;
};

}  // namespace qm
