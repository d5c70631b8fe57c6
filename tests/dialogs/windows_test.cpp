// The Qt windows over the settings logic, offscreen, answered by a script.

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "cipher/codepage.h"
#include "dialogs_fixture.h"
#include "find_widget.h"
#include "pseudo_translation.h"
#include "settings/dialog_texts.h"
#include "settings/master_password.h"
#include "settings/ui/passphrase_setup_window.h"
#include "settings/ui/passphrase_viewer_window.h"
#include "settings/ui/program_settings_window.h"
#include "settings/ui/settings_dialog_windows.h"
#include "shell/ui/qt_prompts.h"

using namespace qm;

namespace {

class WindowsTest : public DialogsTest {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "dialogs_windows_test";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process: destroyed among the static objects it
        // would outlive Qt's own and crash at exit.
        if (!qApp) new QApplication(argc, argv);
    }

    // Runs `step` on the window once it is open: a modal one, or the first
    // settings window, which blocks no other.
    void WhenOpen(std::function<void(QWidget*)> step) {
        QTimer::singleShot(0, [this, step] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) w = qtWindows.openWindow();
            ASSERT_NE(w, nullptr);
            step(w);
        });
    }

    template <class T>
    static QStringList Texts(QWidget* w) {
        QStringList out;
        for (T* child : w->findChildren<T*>()) {
            if constexpr (std::is_same_v<T, QGroupBox>)
                out << child->title();
            else
                out << child->text();
        }
        return out;
    }

    // The real windows, for dialogs that open others.
    QWidget dropTarget;  // what the windows belong to, as on the desktop
    SettingsDialogWindows qtWindows{&dropTarget};
    SettingsDialogs qtDialogs{settings, autostart, prompts, host, qtWindows};
};

// The controls of the settings windows, by the captions users read.
QCheckBox* SystemBox(QWidget* setupWindow, int system) {
    static const char* const captions[] = {"Use system &1 (Blowfish)", "Use system &2 (DES)",
                                           "Use system &3 (Triple-DES)",
                                           "Use system &4 (AES-256), recommended"};
    return findByCaption<QCheckBox>(setupWindow, captions[system - 1], QAccessible::CheckBox);
}
QCheckBox* TheBox(QWidget* window, const char* caption) {
    return findByCaption<QCheckBox>(window, caption, QAccessible::CheckBox);
}
QRadioButton* TheChoice(QWidget* window, const char* caption) {
    return findByCaption<QRadioButton>(window, caption, QAccessible::RadioButton);
}
QPushButton* TheButton(QWidget* window, const char* caption) {
    return findByCaption<QPushButton>(window, caption, QAccessible::Button);
}

// Clicks a box or radio button on its indicator: a button stretched wider
// than its text takes no click at its centre.
void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ExpectFixedWithoutTitleButtons(QWidget* w) {
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
}

TEST_F(WindowsTest, SetupWindowShowsItsTextsAndRunsTheLogicOnAClick) {
    PassphraseSetupWindow window(setup);
    window.show();

    EXPECT_EQ(window.windowTitle(), "Encryption Phrases");
    QLabel* introduction = findWhere<QLabel>(
        &window, QAccessible::StaticText,
        [](const QString& name) { return name.startsWith("To protect your files"); },
        "introducing the setup");
    ASSERT_NE(introduction, nullptr);
    const QString intro = introduction->text();
    EXPECT_TRUE(intro.startsWith(
        "To protect your files, Quillmark encrypts them with passphrases that you choose.\n"));
    // Each system by its number and name, the README's recommendation, the
    // real length limit, and none of the old slips.
    EXPECT_TRUE(intro.contains("\nSystem 4 (AES-256) is the recommended one"))
        << intro.toStdString();
    EXPECT_TRUE(intro.contains("up to 2047 characters")) << intro.toStdString();
    for (const char* slip : {"One you", "Althought", "50 characters", "Quillmar\n", "checkbox"})
        EXPECT_FALSE(intro.contains(slip)) << slip;
    EXPECT_EQ(Texts<QGroupBox>(&window),
              (QStringList{"Encryption System 1", "Encryption System 2", "Encryption System 3",
                           "Encryption System 4"}));
    EXPECT_EQ(Texts<QCheckBox>(&window),
              (QStringList{"Use system &1 (Blowfish)", "Use system &2 (DES)",
                           "Use system &3 (Triple-DES)", "Use system &4 (AES-256), recommended"}));
    QPushButton* finished = TheButton(&window, "&Finished");
    QPushButton* cancel = TheButton(&window, "&Cancel");
    ASSERT_TRUE(finished && cancel);
    EXPECT_EQ(finished->text(), "&Finished");
    EXPECT_TRUE(finished->isDefault());
    EXPECT_EQ(cancel->text(), "&Cancel");
    ExpectFixedWithoutTitleButtons(&window);

    // Disagreeing entries: said, and the box shows unticked again; agreeing
    // ones keep it ticked.
    prompts.enter("alpha phrase one").enter("alpha phrase on").answer(MsgResult::Ok);
    auto* box2 = SystemBox(&window, 2);
    ASSERT_NE(box2, nullptr);
    QTest::mouseClick(box2, Qt::LeftButton);
    EXPECT_FALSE(box2->isChecked());
    EXPECT_EQ(setup.heldPassphrase(1), "");
    EXPECT_EQ(prompts.callsOf(PromptCall::Message).size(), 1u);
    prompts.enter("alpha phrase one").enter("alpha phrase one");
    QTest::mouseClick(box2, Qt::LeftButton);
    EXPECT_TRUE(box2->isChecked());
    EXPECT_EQ(setup.heldPassphrase(1), "alpha phrase one");
    prompts.expectAllUsed();
}

TEST_F(WindowsTest, EscapeOnTheSetupWindowIsItsCancel) {
    prompts.answer(MsgResult::No).answer(MsgResult::Yes);
    bool stayedOpen = false;
    WhenOpen([&](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);  // No: stays open
        stayedOpen = w->isVisible();
        QTest::keyClick(w, Qt::Key_Escape);  // Yes: closes, the program is told to end
    });

    qtDialogs.passphraseSetup.open();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(host.calls, std::vector<std::string>{"terminate"});
    prompts.expectAllUsed();
}

TEST_F(WindowsTest, SettingsWindowShowsEveryControlAndFollowsThePairRules) {
    dialog.loadFromSettings();
    ProgramSettingsWindow window(dialog);
    window.show();

    EXPECT_EQ(window.windowTitle(), "Program Settings");
    EXPECT_EQ(Texts<QGroupBox>(&window),
              (QStringList{"Start-up", "File Output", "File Association", "Launcher",
                           "Program Security", "Protection Options", "Passphrases"}));
    // A screen reader hears each group by its own title, the inner one too.
    for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(group);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), group->title());
    }
    EXPECT_EQ(Texts<QCheckBox>(&window),
              (QStringList{"&Start Quillmark when you log in",
                           "De&lete the original once it is encrypted or decrypted",
                           "&Open .lok files with Quillmark, with its entries in the file "
                           "manager's menu",
                           "Put a Quillmark launcher on the des&ktop",
                           "&Protect Quillmark with a master password"}));
    EXPECT_EQ(Texts<QRadioButton>(&window),
              (QStringList{"Save each result in its original's &folder",
                           "&Ask for a folder for each file",
                           "Start in secure &mode (the menu locked until released)",
                           "Ask for the password at every sta&rt"}));
    for (const char* caption : {"Cl&ear All Passphrases", "&Display Current Passphrases",
                                "&Update Settings", "&Cancel"}) {
        QPushButton* button = TheButton(&window, caption);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->isDefault(), caption == std::string("&Update Settings")) << caption;
    }
    ExpectFixedWithoutTitleButtons(&window);
    // Each control once, in the role a screen reader announces.
    for (const char* caption : {texts::kAutostart, texts::kDeleteOriginal, texts::kFileAss,
                                texts::kShortcut, texts::kSecureIt})
        EXPECT_NE(TheBox(&window, caption), nullptr) << caption;
    for (const char* caption :
         {texts::kSameLocation, texts::kNewLocation, texts::kSecureMode, texts::kRequestPass})
        EXPECT_NE(TheChoice(&window, caption), nullptr) << caption;
    for (const char* caption :
         {texts::kClearAll, texts::kDisplayCurrent, texts::kUpdateSettings, texts::kCancel})
        EXPECT_NE(TheButton(&window, caption), nullptr) << caption;
    EXPECT_NE(findByName(&window, "Master password: not set", QAccessible::StaticText), nullptr);

    auto* securemode = TheChoice(&window, texts::kSecureMode);
    auto* requestpass = TheChoice(&window, texts::kRequestPass);
    ASSERT_TRUE(securemode && requestpass);
    EXPECT_TRUE(securemode->isChecked());
    Click(requestpass);
    EXPECT_FALSE(securemode->isChecked());
    EXPECT_TRUE(requestpass->isChecked());
    EXPECT_TRUE(dialog.checked(&Settings::askPasswordAtStart));
}

// The two either/or pairs are radio buttons, each pair one exclusive group,
// and what "Update Settings" stores is what the pair of boxes stored: after
// the opening the later key wins and the earlier is its opposite; a choice,
// by mouse or arrow key, stores it on and the other off.
TEST_F(WindowsTest, EitherOrPairsAreRadioGroupsThatStoreWhatTheBoxesStored) {
    struct Pair {
        const char *first, *second;        // captions
        const char *firstKey, *secondKey;  // INI keys
        bool Settings::*firstField;
        bool Settings::*secondField;
    };
    const Pair pairs[] = {
        {texts::kSameLocation, texts::kNewLocation, "samelock.Checked", "newlock.Checked",
         &Settings::sameLocation, &Settings::newLocation},
        {texts::kSecureMode, texts::kRequestPass, "runsecure.Checked", "reqpass.Checked",
         &Settings::secureModeOnly, &Settings::askPasswordAtStart},
    };
    enum class Act { None, ClickFirst, ClickSecond, ClickFirstTwice, DownFromFirst, UpFromSecond };
    struct Case {
        Act act;
        const char* name;
    };
    const Case acts[] = {{Act::None, "as opened"},
                         {Act::ClickFirst, "first clicked"},
                         {Act::ClickSecond, "second clicked"},
                         {Act::ClickFirstTwice, "first clicked twice"},
                         {Act::DownFromFirst, "Down from the first"},
                         {Act::UpFromSecond, "Up from the second"}};
    for (const Pair& pair : pairs) {
        for (const Case& act : acts) {
            for (int stored = 0; stored < 4; ++stored) {
                const bool before1 = stored & 1, before2 = stored & 2;
                SCOPED_TRACE(testing::Message() << pair.first << ", " << act.name << ", stored "
                                                << before1 << "/" << before2);
                settings.*pair.firstField = before1;
                settings.*pair.secondField = before2;
                host.seals.clear();
                dialog.loadFromSettings();
                ProgramSettingsWindow window(dialog);
                window.show();
                window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                auto* first = TheChoice(&window, pair.first);
                auto* second = TheChoice(&window, pair.second);
                ASSERT_TRUE(first && second);
                ASSERT_EQ(first->group(), second->group());
                ASSERT_TRUE(first->group()->exclusive());
                ASSERT_EQ(first->group()->buttons().size(), 2);

                bool expect1 = !before2;  // the opening: the later key wins
                switch (act.act) {
                    case Act::None:
                        break;
                    case Act::ClickFirst:
                        Click(first);
                        expect1 = true;
                        break;
                    case Act::ClickSecond:
                        Click(second);
                        expect1 = false;
                        break;
                    case Act::ClickFirstTwice:
                        Click(first);
                        Click(first);
                        expect1 = true;
                        break;
                    case Act::DownFromFirst:
                        Click(first);
                        QTest::keyClick(first, Qt::Key_Down);
                        expect1 = false;
                        break;
                    case Act::UpFromSecond:
                        Click(second);
                        QTest::keyClick(second, Qt::Key_Up);
                        expect1 = true;
                        break;
                }
                EXPECT_EQ(first->isChecked(), expect1);
                EXPECT_EQ(second->isChecked(), !expect1);
                QPushButton* update = TheButton(&window, texts::kUpdateSettings);
                ASSERT_NE(update, nullptr);
                update->click();
                ASSERT_EQ(host.seals.size(), 1u);
                EXPECT_EQ(storedValue(host.seals[0], *findSetting(pair.firstKey)),
                          expect1 ? "True" : "False");
                EXPECT_EQ(storedValue(host.seals[0], *findSetting(pair.secondKey)),
                          expect1 ? "False" : "True");
            }
        }
    }
    EXPECT_TRUE(prompts.calls.empty());
}

// Which control writes which key. From the settings' defaults, the controls
// named in each case are clicked as a user clicks them: "Update Settings"
// stores what the opening shows (secure mode on, the two protection options
// being off) and the keys those controls own, no other; Cancel stores
// nothing. The association and the launcher are made at once, Cancel or not;
// the autostart entry follows only an update.
TEST_F(WindowsTest, EachControlWritesItsOwnKeysOnUpdateAndNothingOnCancel) {
    struct Control {
        const char* caption;
        QAccessible::Role role;
    };
    const Control autostartBox{texts::kAutostart, QAccessible::CheckBox},
        sameLocation{texts::kSameLocation, QAccessible::RadioButton},
        newLocation{texts::kNewLocation, QAccessible::RadioButton},
        deleteOriginal{texts::kDeleteOriginal, QAccessible::CheckBox},
        associate{texts::kFileAss, QAccessible::CheckBox},
        launcher{texts::kShortcut, QAccessible::CheckBox},
        protect{texts::kSecureIt, QAccessible::CheckBox},
        secureMode{texts::kSecureMode, QAccessible::RadioButton},
        askAtStart{texts::kRequestPass, QAccessible::RadioButton};
    const char* const kHash = "(the hash of \"master pw\")";
    struct Case {
        std::vector<Control> clicked;
        std::map<std::string, std::string> stored;  // beyond what the opening stores
    };
    const Case cases[] = {
        {{}, {}},
        {{autostartBox}, {{"autorun.Checked", "True"}}},
        {{sameLocation}, {}},  // chosen already
        {{newLocation}, {{"newlock.Checked", "True"}, {"samelock.Checked", "False"}}},
        {{deleteOriginal}, {{"delorig.Checked", "True"}}},
        {{associate}, {{"fileass.Checked", "True"}}},
        {{launcher}, {{"shortcut.Checked", "True"}}},
        {{protect},
         {{"pstart.Checked", "True"}, {"startpass.Checked", "True"}, {"mp.Caption", kHash}}},
        {{secureMode}, {}},  // chosen already
        {{askAtStart}, {{"reqpass.Checked", "True"}, {"runsecure.Checked", "False"}}},
        {{protect, deleteOriginal, askAtStart},
         {{"pstart.Checked", "True"},
          {"startpass.Checked", "True"},
          {"mp.Caption", kHash},
          {"delorig.Checked", "True"},
          {"reqpass.Checked", "True"},
          {"runsecure.Checked", "False"}}},
    };
    for (const Case& c : cases) {
        for (const bool update : {true, false}) {
            std::string names;
            for (const Control& control : c.clicked) names += std::string(control.caption) + "; ";
            SCOPED_TRACE(names + (update ? "Update Settings" : "Cancel"));
            settings = Settings();
            host.calls.clear();
            host.seals.clear();
            prompts.calls.clear();
            std::filesystem::remove(LauncherFile());
            std::filesystem::remove_all(home_ / "data");
            std::filesystem::remove_all(home_ / "config");
            bool clicksAssociation = false, clicksLauncher = false, clicksAutostart = false;
            for (const Control& control : c.clicked) {
                if (control.caption == protect.caption)
                    prompts.enter("master pw").enter("master pw");
                clicksAssociation |= control.caption == associate.caption;
                clicksLauncher |= control.caption == launcher.caption;
                clicksAutostart |= control.caption == autostartBox.caption;
            }
            // A dialog as first made, as at the first opening of a run.
            SettingsDialogs fresh{settings, autostart, prompts, host, windows};
            fresh.programSettings.loadFromSettings();
            ProgramSettingsWindow window(fresh.programSettings);
            window.show();

            for (const Control& control : c.clicked) {
                auto* button =
                    findByCaption<QAbstractButton>(&window, control.caption, control.role);
                ASSERT_NE(button, nullptr);
                Click(button);
            }
            auto* close = findByCaption<QPushButton>(
                &window, update ? texts::kUpdateSettings : texts::kCancel, QAccessible::Button);
            ASSERT_NE(close, nullptr);
            close->click();
            EXPECT_FALSE(window.isVisible());
            prompts.expectAllUsed();
            EXPECT_TRUE(prompts.callsOf(PromptCall::Message).empty());
            EXPECT_EQ(Associated(), clicksAssociation);
            EXPECT_EQ(std::filesystem::exists(LauncherFile()), clicksLauncher);

            if (!update) {
                EXPECT_TRUE(host.calls.empty());
                EXPECT_TRUE(settings == Settings());
                EXPECT_FALSE(autostart.isRegistered());
                continue;
            }
            EXPECT_EQ(host.calls, std::vector<std::string>{"seal"});
            ASSERT_EQ(host.seals.size(), 1u);
            EXPECT_TRUE(host.seals[0] == settings);
            EXPECT_EQ(autostart.isRegistered(), clicksAutostart);
            std::map<std::string, std::string> want{{"runsecure.Checked", "True"}};
            for (const auto& [key, value] : c.stored) want[key] = value;
            for (const SettingEntry& row : kSettingsTable) {
                const std::string key(row.key);
                const std::string stored = storedValue(settings, row);
                const auto wanted = want.find(key);
                if (wanted == want.end()) {
                    EXPECT_EQ(stored, storedValue(Settings(), row)) << key;
                } else if (wanted->second == kHash) {
                    EXPECT_TRUE(masterPasswordMatches("master pw", stored)) << key;
                } else {
                    EXPECT_EQ(stored, wanted->second) << key;
                }
            }
        }
    }

    // The cases reach every box and choice the window shows, and every row
    // the dialog writes back.
    const Control controls[] = {autostartBox, sameLocation, newLocation, deleteOriginal, associate,
                                launcher,     protect,      secureMode,  askAtStart};
    dialog.loadFromSettings();
    ProgramSettingsWindow window(dialog);
    QStringList shown, listed;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            shown << accessibleName(button);
    for (const Control& control : controls) {
        auto* button = findByCaption<QAbstractButton>(&window, control.caption, control.role);
        ASSERT_NE(button, nullptr);
        listed << accessibleName(button);
    }
    shown.sort();
    listed.sort();
    EXPECT_EQ(shown, listed);
    std::set<std::string> storedKeys{"runsecure.Checked"};
    for (const Case& c : cases)
        for (const auto& [key, value] : c.stored) storedKeys.insert(key);
    for (const SettingEntry& row : kSettingsTable)
        EXPECT_EQ(storedKeys.count(std::string(row.key)), row.programSettings ? 1u : 0u)
            << row.key;
}

// A cancelled prompt leaves the clicked box unticked on the screen too, and
// asks nothing more.
TEST_F(WindowsTest, ACancelledPromptUnticksTheClickedBox) {
    PassphraseSetupWindow setupWindow(setup);
    setupWindow.show();
    prompts.cancelPassword();
    auto* box1 = SystemBox(&setupWindow, 1);
    ASSERT_NE(box1, nullptr);
    QTest::mouseClick(box1, Qt::LeftButton);
    EXPECT_FALSE(box1->isChecked());

    dialog.loadFromSettings();
    ProgramSettingsWindow window(dialog);
    window.show();
    prompts.enter("master").cancelPassword();
    QCheckBox* secureit = TheBox(&window, texts::kSecureIt);
    ASSERT_NE(secureit, nullptr);
    QTest::mouseClick(secureit, Qt::LeftButton);
    EXPECT_FALSE(secureit->isChecked());
    EXPECT_NE(findByName(&window, "Master password: not set", QAccessible::StaticText), nullptr);
    EXPECT_EQ(prompts.callsOf(PromptCall::Password).size(), 3u);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Message).empty());
    prompts.expectAllUsed();
}

// A box ticked by a screen reader's action, which toggles it without a
// click, runs the logic as a click does: the setup asks for the passphrase,
// the settings store the box.
TEST_F(WindowsTest, ABoxToggledByItsAccessibilityActionRunsTheLogic) {
    auto toggle = [](QAbstractButton* box) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->actionInterface(), nullptr);
        ASSERT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    PassphraseSetupWindow setupWindow(setup);
    setupWindow.show();
    prompts.enter("alpha phrase one").enter("alpha phrase one");
    auto* box4 = SystemBox(&setupWindow, 4);
    ASSERT_NE(box4, nullptr);
    toggle(box4);
    EXPECT_TRUE(box4->isChecked());
    EXPECT_EQ(setup.heldPassphrase(3), "alpha phrase one");
    prompts.expectAllUsed();

    dialog.loadFromSettings();
    ProgramSettingsWindow window(dialog);
    window.show();
    QCheckBox* deleteOriginal = TheBox(&window, texts::kDeleteOriginal);
    QRadioButton* newLocation = TheChoice(&window, texts::kNewLocation);
    ASSERT_TRUE(deleteOriginal && newLocation);
    toggle(deleteOriginal);
    // A choice set without a click counts too.
    newLocation->setChecked(true);
    QPushButton* update = TheButton(&window, texts::kUpdateSettings);
    ASSERT_NE(update, nullptr);
    update->click();
    ASSERT_EQ(host.seals.size(), 1u);
    EXPECT_TRUE(host.seals[0].deleteOriginal);
    EXPECT_TRUE(host.seals[0].newLocation);
    EXPECT_FALSE(host.seals[0].sameLocation);
}

// Whether a master password is set is a line of text, not a greyed-out box:
// it follows the entry and the unticking.
TEST_F(WindowsTest, PasswordStatusIsTextThatFollowsTheEntry) {
    settings.protectWithPassword = settings.passwordSet = true;
    settings.masterPasswordHash = "stored";
    dialog.loadFromSettings();
    ProgramSettingsWindow window(dialog);
    window.show();
    // No box, greyed out or not, says whether a password is set.
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        EXPECT_TRUE(box->isEnabled()) << box->text().toStdString();
        EXPECT_FALSE(accessibleName(box).contains("Password Set", Qt::CaseInsensitive));
        EXPECT_FALSE(accessibleName(box).startsWith("Master password:"));
    }
    QLabel* status = findByName<QLabel>(&window, "Master password: set", QAccessible::StaticText);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Master password: set");

    auto* secureit = TheBox(&window, texts::kSecureIt);
    ASSERT_NE(secureit, nullptr);
    QTest::mouseClick(secureit, Qt::LeftButton);
    EXPECT_EQ(status->text(), "Master password: not set");
    prompts.enter("new one").enter("new one");
    QTest::mouseClick(secureit, Qt::LeftButton);
    EXPECT_EQ(status->text(), "Master password: set");
    prompts.expectAllUsed();
}

TEST_F(WindowsTest, SettingsDialogOpensThroughTheMenuAndClosesOnCancel) {
    settings.deleteOriginal = true;
    bool shown = false;
    WhenOpen([&](QWidget* w) {
        QCheckBox* box = TheBox(w, texts::kDeleteOriginal);
        shown = box && box->isChecked();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    qtDialogs.programSettings.open();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(WindowsTest, AFailingUpdateShowsTheErrorAndKeepsTheWindowOpen) {
    host.onSeal = [] { throw std::runtime_error("Unable to write to /x/quillmark.ini"); };
    bool stayedOpen = false;
    WhenOpen([&](QWidget* w) {
        // The error box is modal too: close it as soon as it shows.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QPushButton* update = TheButton(w, texts::kUpdateSettings);
        ASSERT_NE(update, nullptr);
        QTest::mouseClick(update, Qt::LeftButton);
        stayedOpen = w->isVisible();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    qtDialogs.programSettings.open();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(host.calls, std::vector<std::string>{"seal"});
}

TEST_F(WindowsTest, CurrentPassphrasesShowsWindows1252TextInBold) {
    settings.passphrases[0] = "caf\xE9 \x80";  // Windows-1252 bytes
    viewer.load(settings);
    PassphraseViewerWindow window(viewer);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Current Passphrases");
    EXPECT_EQ(Texts<QGroupBox>(&window),
              (QStringList{"System 1 (Blowfish)", "System 2 (DES)", "System 3 (Triple-DES)",
                           "System 4 (AES-256)"}));
    // Each passphrase is the text in its system's group.
    auto shown = [&](const char* group) -> QLabel* {
        auto* box = findByName<QGroupBox>(&window, group, QAccessible::Grouping);
        return box ? box->findChild<QLabel*>() : nullptr;
    };
    QLabel* first = shown("System 1 (Blowfish)");
    QLabel* second = shown("System 2 (DES)");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QString::fromUtf8("café €"));
    EXPECT_EQ(second->text(), "");
    EXPECT_TRUE(first->font().bold());
    QPushButton* ok = TheButton(&window, "&OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
}

// What a screen reader and a keyboard user meet in a settings window: a
// dialog with a title; every control showing has a name and a real role;
// every button, box and radio button has its own access key.
void ExpectNamedWithAccessKeys(QWidget* window) {
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->role(), QAccessible::Dialog);
    EXPECT_EQ(top->text(QAccessible::Name), window->windowTitle());
    EXPECT_FALSE(window->windowTitle().isEmpty());
    QMap<QKeySequence, QString> keys;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        const QString what = QString::fromUtf8(w->metaObject()->className()) + " " +
                             w->objectName() + " in " + window->windowTitle();
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << what.toStdString();
        EXPECT_NE(a->role(), QAccessible::NoRole) << what.toStdString();
        EXPECT_NE(a->role(), QAccessible::Client) << what.toStdString();  // "filler"
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            EXPECT_FALSE(key.isEmpty()) << what.toStdString();
            if (key.isEmpty()) continue;
            EXPECT_FALSE(keys.contains(key))
                << what.toStdString() << " shares its key with " << keys[key].toStdString();
            keys[key] = button->text();
        }
        if (qobject_cast<QRadioButton*>(w)) {
            EXPECT_EQ(a->role(), QAccessible::RadioButton) << what.toStdString();
        }
    }
}

// What a screen reader says at each control Tab visits, from the window's
// first control round to it.
QStringList TabOrder(QWidget* window) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return {"not active"};
    QWidget* first = window->nextInFocusChain();
    while (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisible())
        first = first->nextInFocusChain();
    first->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int n = 0; n < 40; ++n) {
        QWidget* at = QApplication::focusWidget();
        if (!at || (n > 0 && at == first)) break;
        order << accessibleName(at);
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return order;
}

TEST_F(WindowsTest, EveryWindowIsNamedHasAccessKeysAndASensibleTabOrder) {
    PassphraseSetupWindow setupWindow(setup);
    setupWindow.show();
    ExpectNamedWithAccessKeys(&setupWindow);
    EXPECT_EQ(TabOrder(&setupWindow),
              (QStringList{"Use system 1 (Blowfish)", "Use system 2 (DES)",
                           "Use system 3 (Triple-DES)", "Use system 4 (AES-256), recommended",
                           "Finished", "Cancel"}));
    setupWindow.hide();

    dialog.loadFromSettings();
    ProgramSettingsWindow settingsWindow(dialog);
    settingsWindow.show();
    ExpectNamedWithAccessKeys(&settingsWindow);
    // Down the left column, then the right; Tab enters each radio group at
    // its chosen button.
    EXPECT_EQ(TabOrder(&settingsWindow),
              (QStringList{"Start Quillmark when you log in",
                           "Save each result in its original's folder",
                           "Delete the original once it is encrypted or decrypted",
                           "Open .lok files with Quillmark, with its entries in the file "
                           "manager's menu",
                           "Put a Quillmark launcher on the desktop",
                           "Protect Quillmark with a master password",
                           "Start in secure mode (the menu locked until released)",
                           "Clear All Passphrases", "Display Current Passphrases",
                           "Update Settings", "Cancel"}));
    settingsWindow.hide();

    settings.passphrases[3] = "fourth";  // the others empty
    viewer.load(settings);
    PassphraseViewerWindow viewerWindow(viewer);
    viewerWindow.show();
    ExpectNamedWithAccessKeys(&viewerWindow);
}

// Alt and an access key work the control; Return presses the focused button
// or, from a box, the default one; Esc cancels.
TEST_F(WindowsTest, AccessKeysReturnAndEscapeWork) {
    dialog.loadFromSettings();
    ProgramSettingsWindow window(dialog);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Through the window, where shortcuts are looked up; an access key
    // clicks after a short flash.
    QTest::keyClick(window.windowHandle(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dialog.checked(&Settings::deleteOriginal); }));
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.checked(&Settings::newLocation); }));
    EXPECT_FALSE(dialog.checked(&Settings::sameLocation));

    // Return on the focused Cancel cancels: nothing is stored.
    QPushButton* cancel = TheButton(&window, texts::kCancel);
    ASSERT_NE(cancel, nullptr);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(host.calls.empty());

    // Return from a box runs the default, Update Settings.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* box = TheBox(&window, texts::kDeleteOriginal);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(host.calls, std::vector<std::string>{"seal"});
    EXPECT_TRUE(settings.deleteOriginal);
    EXPECT_TRUE(settings.newLocation);

    // Esc is Cancel.
    host.calls.clear();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(host.calls.empty());
}

// Types text the way a keyboard does, one character per key press.
void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The desktop's prompt takes what lok takes: a character Windows-1252 lacks
// is refused in lok's words, never dropped from the passphrase.
TEST_F(WindowsTest, ThePromptRefusesACharacterWindows1252LacksInLoksWords) {
    const std::string lokSays = R"(The character "ż" (U+017C) has no Windows-1252 byte)";
    try {
        cipher::utf8ToWin1252("żółw");
        ADD_FAILURE() << "lok takes the text";
    } catch (const cipher::CodePageError& e) {
        EXPECT_EQ(e.what(), lokSays);
    }

    QtPrompts real;
    QString typed, shown, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool stayedOpen = false;
    WhenOpen([&](QWidget* w) {
        auto* f = qobject_cast<PasswordPromptWindow*>(w);
        ASSERT_NE(f, nullptr);
        TypeText(f->passwordEdit, QString::fromUtf8("żółw"));
        typed = f->passwordEdit->text();
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            title = box->windowTitle();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        f->okButton->click();
        stayedOpen = f->isVisible();
        f->passwordEdit->clear();
        TypeText(f->passwordEdit, QString::fromUtf8("ów"));
        f->okButton->click();
    });
    EXPECT_EQ(real.enterPassword("Enter passphrase for method 1", "", false), std::string("\xF3w"));
    EXPECT_EQ(typed, QString::fromUtf8("żółw")) << "nothing typed is dropped";
    EXPECT_EQ(shown.toStdString(), lokSays);
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(stayedOpen);
}

}  // namespace

// Under a catalogue that wraps every text, the settings windows show nothing
// unwrapped: a text written straight into a window would stay English in
// every language.
TEST_F(WindowsTest, SettingsWindowsShowOnlyCatalogueTexts) {
    PseudoTranslation catalogue;
    dialog.loadFromSettings();
    viewer.load(settings);
    PassphraseSetupWindow setupWindow(setup);
    ProgramSettingsWindow settingsWindow(dialog);
    PassphraseViewerWindow viewerWindow(viewer);
    for (QWidget* window : std::initializer_list<QWidget*>{&setupWindow, &settingsWindow,
                                                            &viewerWindow}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(PseudoTranslation::joined(PseudoTranslation::untranslated(window)), "");
        window->show();
        EXPECT_EQ(PseudoTranslation::joined(PseudoTranslation::clippedLabels(window)), "");
    }
}

// The first settings window leaves the window it belongs to (the drop target)
// taking input and drops; one opened from it is modal, as its opener waits.
TEST_F(WindowsTest, TheFirstSettingsWindowBlocksNoOtherAndTheOneOpenedFromItIs) {
    dropTarget.show();
    bool firstBlocksNothing = false, viewerModal = false, keyboardBack = false;
    QWidget* viewerOwner = nullptr;
    WhenOpen([&](QWidget* w) {
        firstBlocksNothing = QApplication::activeModalWidget() == nullptr &&
                             w->windowModality() == Qt::NonModal && w->parentWidget() == &dropTarget;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QTimer::singleShot(0, [&] {
            QWidget* viewer = QApplication::activeModalWidget();
            viewerModal = viewer && viewer != w;
            // Belongs to the window it was opened from, not the square.
            viewerOwner = viewer ? viewer->parentWidget() : nullptr;
            if (!viewer) return;
            // As a window manager does with a transient window closed.
            QObject::connect(qobject_cast<QDialog*>(viewer), &QDialog::finished, &dropTarget,
                             [&] { dropTarget.activateWindow(); });
            QTest::keyClick(viewer, Qt::Key_Escape);
        });
        QPushButton* display = TheButton(w, texts::kDisplayCurrent);
        ASSERT_NE(display, nullptr);
        QTest::mouseClick(display, Qt::LeftButton);
        QCoreApplication::processEvents();
        keyboardBack = QApplication::activeWindow() == w;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    qtDialogs.programSettings.open();
    EXPECT_TRUE(firstBlocksNothing);
    EXPECT_TRUE(viewerModal);
    EXPECT_TRUE(viewerOwner && viewerOwner != &dropTarget);
    EXPECT_TRUE(keyboardBack) << "closing Current Passphrases left the keyboard elsewhere";
    EXPECT_EQ(qtWindows.openWindow(), nullptr);
}
