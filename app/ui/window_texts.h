#pragma once
// What the desktop program shows and the names desktops and tests know its
// windows by, kept byte for byte in one place. The object names are the ones
// the windows have always had ("Form1", "Memo1", ...): they are data here.
// The texts a person reads are marked for the catalogues and looked up where
// a window shows them (uiText, translated); the terminal's stay English.

#include "shell/translation.h"

namespace qm::window_text {

// The title of the drop window, its tray icon and notices, and of the error
// display.
inline constexpr const char* kApplicationTitle = "Quillmark";
// The name of the lock and socket that keep one copy running, as every
// installation has named them (a copy of another version must find them).
inline constexpr const char* kInstanceName = "Quill Mark Encryptor";

// ---- quillmark --help and its remarks on stderr ----------------------------------
inline constexpr const char* kHelp =
    "Usage: quillmark [--] [FILE]\n"
    "       quillmark --drop FILE...  |  --drop-uris URI...\n"
    "Encrypts files into .lok files and back: a drop target and a tray menu.\n"
    "\n"
    "Without FILE, Quillmark starts hidden in the tray; a second start while it\n"
    "runs shows the running copy's drop target and ends. With FILE, a .lok file\n"
    "is decrypted and any other file encrypted into FILE.lok, with the stored\n"
    "passphrases and output options; then the program ends. While Quillmark\n"
    "runs, a later start hands FILE to the running copy, which processes it as\n"
    "a drop.\n"
    "\n"
    "  /minimized     the tray's switch, in any position and letter case; never\n"
    "                 taken as FILE\n"
    "  --drop FILE... the files that follow, as one drop on the drop target of\n"
    "                 the running copy (or of this start, which then stays in\n"
    "                 the tray); what the file managers' entries run\n"
    "  --drop-uris URI...  the same for file: URIs\n"
    "  --             ends the options: the argument after it is FILE, even when\n"
    "                 it starts with \"-\"\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "\n"
    "Environment: QUILLMARK_CONFIG_DIR (the settings folder),\n"
    "QUILLMARK_SETTINGS_PASSPHRASE (the passphrase the settings file is sealed\n"
    "under), QT_QPA_PLATFORM (the Qt platform: xcb, wayland, offscreen, ...).\n";
inline constexpr const char* kVersion = "quillmark (Quillmark) ";
inline constexpr const char* kRemark = "quillmark: ";
inline constexpr const char* kNoHandOver = "later starts cannot hand files over: ";
inline constexpr const char* kNotTaken = "the running copy did not take ";
inline constexpr const char* kNotLocal = "not a local file, left out: ";
inline constexpr const char* kRefusedInSecureMode = "secure mode is on; not processing ";
inline constexpr const char* kDropLostLine = "a drop's files could not be read from its source";

// ---- the drop window and its menu ------------------------------------------------
inline constexpr const char* kDropTargetName = "Form1";
inline constexpr const char* kPanelName = "Panel1";
inline constexpr const char* kPictureName = "Image1";
inline constexpr const char* kMenuName = "PopupMenu1";
inline constexpr const char* kStartupTimerName = "Timer1";

struct MenuItem {
    const char* objectName;
    const char* caption;
};
inline constexpr MenuItem kFileAdministration{
    "FileAdministration1", QT_TRANSLATE_NOOP("Quillmark", "File Administration")};
inline constexpr MenuItem kProgramSettings{"ProgramSettings1",
                                           QT_TRANSLATE_NOOP("Quillmark", "Program Settings")};
inline constexpr MenuItem kShowDropTarget{"ShowDropTarget1",
                                          QT_TRANSLATE_NOOP("Quillmark", "Show Drop Target")};
inline constexpr MenuItem kHideDropTarget{"HideDropTarget1",
                                          QT_TRANSLATE_NOOP("Quillmark", "Hide Drop Target")};
inline constexpr MenuItem kSecureProgram{"SecureProgram1",
                                         QT_TRANSLATE_NOOP("Quillmark", "Secure Program")};
inline constexpr MenuItem kReleaseProgram{"ReleaseProgram1",
                                          QT_TRANSLATE_NOOP("Quillmark", "Release Program")};
//: The menu item that opens the About box.
inline constexpr MenuItem kAbout{"About1", QT_TRANSLATE_NOOP("Quillmark", "About")};
inline constexpr MenuItem kExitApplication{"ExitApplication1",
                                           QT_TRANSLATE_NOOP("Quillmark", "Exit Application")};

// What assistive technology and the tooltip say of the square. The tray
// icon cannot be reached by the keyboard; a second start brings the square.
inline constexpr const char* kDropTargetAccessibleName =
    QT_TRANSLATE_NOOP("Quillmark", "Drop target");
inline constexpr const char* kSquareAccessibleName =
    QT_TRANSLATE_NOOP("Quillmark", "Drop files here");
inline constexpr const char* kSquareDescription = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Drop files here to encrypt them, or .lok files to decrypt them. Arrow keys move the "
    "square (with Shift, ten times as far); Return, Space or the menu key open its menu. "
    "Starting Quillmark again brings the square back and gives it the keyboard.");

// Said once, after the first setup: where the program went, the way back.
inline constexpr const char* kInTraySummary =
    QT_TRANSLATE_NOOP("Quillmark", "Quillmark is in the tray");
inline constexpr const char* kInTrayBody = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Its icon in the panel opens the menu. To bring back the drop target, start Quillmark "
    "again.");

// A drop not taken, and why while secure mode is on (beside the drop window
// as files are dragged over it, and as a notice when dropped).
inline constexpr const char* kDropRefusedSummary =
    QT_TRANSLATE_NOOP("Quillmark", "Files not processed");
//: "Release Program" is the tray menu's item of that name.
inline constexpr const char* kDropRefusedInSecureMode = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Secure mode is on: files are not processed until \"Release Program\" in the menu.");
// A drop whose files could not be read from the program they came from.
inline constexpr const char* kDropLost = QT_TRANSLATE_NOOP(
    "Quillmark",
    "The dropped files could not be read from the program they were dragged from. Drag them "
    "again.");
// Asked by a later start without a file: show the drop window. Never a file:
// every file handed over has an absolute path.
inline constexpr const char* kShowDropTargetRequest = "show drop target";
// Followed by a line break and the token, where the later start had one.
inline constexpr const char* kActivationTokenVariable = "XDG_ACTIVATION_TOKEN";
// Said once a run where the square cannot keep itself above other windows.
//: A notification's summary.
inline constexpr const char* kNotOnTopSummary =
    QT_TRANSLATE_NOOP("Quillmark", "The drop target may be covered");
//: "Show Drop Target" is the tray menu's item of that name.
inline constexpr const char* kNotOnTopBody = QT_TRANSLATE_NOOP(
    "Quillmark",
    "On this desktop the compositor places the red square and may cover it with other "
    "windows. Start Quillmark again, or choose \"Show Drop Target\" in the menu, to bring "
    "it forward.");

// ---- "Dropped File Processing" ---------------------------------------------------
inline constexpr const char* kProgressTitle =
    QT_TRANSLATE_NOOP("Quillmark", "Dropped File Processing");
inline constexpr const char* kProgressName = "Form7";
inline constexpr const char* kProgressLogName = "Memo1";
inline constexpr const char* kProgressBarName = "ProgressBar1";
inline constexpr const char* kCancel = QT_TRANSLATE_NOOP("Quillmark", "&Cancel");
inline constexpr const char* kProgressLogAccessibleName =
    QT_TRANSLATE_NOOP("Quillmark", "Progress log");
inline constexpr const char* kProgressBarAccessibleName =
    QT_TRANSLATE_NOOP("Quillmark", "Progress");
// The time left of a long file, after the share done: "about 3 min left".
//: Beside the percentage in the progress bar; %1 is one of "%1 s", "%1 min", "%1 h %2 min".
inline constexpr const char* kTimeLeft = QT_TRANSLATE_NOOP("Quillmark", "about %1 left");
//: Time left: %1 seconds.
inline constexpr const char* kSecondsLeft = QT_TRANSLATE_NOOP("Quillmark", "%1 s");
//: Time left: %1 minutes.
inline constexpr const char* kMinutesLeft = QT_TRANSLATE_NOOP("Quillmark", "%1 min");
//: Time left: %1 hours and %2 minutes.
inline constexpr const char* kHoursLeft = QT_TRANSLATE_NOOP("Quillmark", "%1 h %2 min");

// ---- "File Administration" -------------------------------------------------------
inline constexpr const char* kFileAdminName = "Form6";
inline constexpr const char* kFileAdminTitle =
    QT_TRANSLATE_NOOP("Quillmark", "File Administration");
// The labels and buttons with their mnemonics ("&"); the lists' names are
// the labels' words.
inline constexpr const char* kDriveLabel = QT_TRANSLATE_NOOP("Quillmark", "Dri&ve Selection");
inline constexpr const char* kFolderLabel = QT_TRANSLATE_NOOP("Quillmark", "D&irectory Selection");
inline constexpr const char* kPlainFilesLabel =
    QT_TRANSLATE_NOOP("Quillmark", "&Unencrypted Files");
inline constexpr const char* kLokFilesLabel = QT_TRANSLATE_NOOP("Quillmark", "E&ncrypted Files");
inline constexpr const char* kEncryptSelected =
    QT_TRANSLATE_NOOP("Quillmark", "&Encrypt Selected");
inline constexpr const char* kDecryptSelected =
    QT_TRANSLATE_NOOP("Quillmark", "&Decrypt Selected");
inline constexpr const char* kFinished = QT_TRANSLATE_NOOP("Quillmark", "&Finished");
//: File Administration's log, as a screen reader names it.
inline constexpr const char* kFileAdminLogName = QT_TRANSLATE_NOOP("Quillmark", "Log");

// ---- "About" ---------------------------------------------------------------------
inline constexpr const char* kAboutName = "Form9";
//: The About box's title.
inline constexpr const char* kAboutTitle = QT_TRANSLATE_NOOP("Quillmark", "About");
// The last drop's log, reached from its notice.
//: A window's title.
inline constexpr const char* kLogTitle = QT_TRANSLATE_NOOP("Quillmark", "Last Drop's Log");
//: A button: the whole log to the clipboard.
inline constexpr const char* kCopyLog = QT_TRANSLATE_NOOP("Quillmark", "C&opy All");
inline constexpr const char* kClose = QT_TRANSLATE_NOOP("Quillmark", "C&lose");
inline constexpr const char* kNoLogYet = QT_TRANSLATE_NOOP("Quillmark", "No file has been dropped yet.");
//: The action of a drop's notice that opens its log.
inline constexpr const char* kDetails = QT_TRANSLATE_NOOP("Quillmark", "Details");
// The program's name is the same in every language.
inline constexpr const char* kProductName = "<b>Quillmark</b>";
//: %1 is the version; the red square is the drop target.
inline constexpr const char* kAboutText = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Quillmark %1\n\nDrop files on the red square to encrypt them into .lok files, and drop .lok "
    "files to decrypt them. Up to four cipher layers, each keyed from a passphrase of your own.");
// A button drawn as a link; it opens the manual.
inline constexpr const char* kManualLink = QT_TRANSLATE_NOOP("Quillmark", "Read the &manual");
// Where the manual is when no installed copy is found.
inline constexpr const char* kManPage = "man:quillmark(1)";
//: %1 is the manual's address; "man quillmark" is a command, not translated.
inline constexpr const char* kManualNotOpened = QT_TRANSLATE_NOOP(
    "Quillmark",
    "No program on this system opens the manual at %1.\n\nIn a terminal, \"man quillmark\" "
    "shows it too.");
inline constexpr const char* kLicence = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Free software under the GNU General Public License, version 3 or later "
    "(GPL-3.0-or-later). There is no warranty.");
inline constexpr const char* kOk = QT_TRANSLATE_NOOP("Quillmark", "&OK");

}  // namespace qm::window_text
