// The Qt windows over the settings logic, offscreen, answered by a script.

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialogs_fixture.h"
#include "settings/dialog_texts.h"
#include "settings/settings_forms.h"
#include "settings/ui/current_passphrases_window.h"
#include "settings/ui/passphrase_setup_window.h"
#include "settings/ui/program_settings_window.h"
#include "settings/ui/settings_windows.h"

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

    // Runs `step` on the modal window once it is open.
    static void WhenOpen(std::function<void(QWidget*)> step) {
        QTimer::singleShot(0, [step] {
            QWidget* w = QApplication::activeModalWidget();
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
};

void ExpectFixedWithoutTitleButtons(QWidget* w) {
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
}

TEST_F(WindowsTest, SetupWindowShowsItsTextsAndRunsTheLogicOnAClick) {
    PassphraseSetupWindow window(Form5);
    window.show();

    EXPECT_EQ(window.windowTitle(), "Encryption Phrases");
    EXPECT_EQ(window.Label1->text().split('\n').size(), 11);
    EXPECT_TRUE(window.Label1->text().startsWith(
        "To increase the security of your encrypted files, Quillmark uses a specific passphrase "
        "set by YOU.\nQuillmark can use up to 4 individual forms of encryption per file.\n\n"));
    EXPECT_TRUE(window.Label1->text().endsWith("program settings menu."));
    EXPECT_EQ(Texts<QGroupBox>(&window),
              (QStringList{"Encryption System 1", "Encryption System 2", "Encryption System 3",
                           "Encryption System 4"}));
    EXPECT_EQ(Texts<QCheckBox>(&window),
              (QStringList{"Activate Encryption  Method 1", "Activate Encryption Method 2",
                           "Activate Encryption Method 3", "Activate Encryption Method 4"}));
    EXPECT_EQ(window.Finished->text(), "Finished");
    EXPECT_TRUE(window.Finished->isDefault());
    EXPECT_EQ(window.Cancel->text(), "Cancel");
    ExpectFixedWithoutTitleButtons(&window);

    // Disagreeing entries: the box stays checked on screen too.
    prompts.enter("a").enter("b");
    auto* box2 = window.findChild<QCheckBox*>("CheckBox2");
    QTest::mouseClick(box2, Qt::LeftButton);
    EXPECT_TRUE(box2->isChecked());
    EXPECT_EQ(Form5.Label3.Caption, "");
    prompts.expectAllUsed();
}

TEST_F(WindowsTest, EscapeOnTheSetupWindowIsItsCancel) {
    SettingsForms forms(state, AMAutoRun1, prompts, host);
    AttachSettingsWindows(forms);
    prompts.answer(MsgResult::No).answer(MsgResult::Yes);
    WhenOpen([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);  // No: stays open
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);  // Yes: closes, the program is told to end
    });

    EXPECT_EQ(forms.Form5.ShowModal(), mrCancel);
    EXPECT_EQ(host.Calls, std::vector<std::string>{"terminate"});
    prompts.expectAllUsed();
}

TEST_F(WindowsTest, SettingsWindowShowsEveryControlAndFollowsThePairRules) {
    Form3.LoadFromMainWindow();
    ProgramSettingsWindow window(Form3);
    window.show();

    EXPECT_EQ(window.windowTitle(), "Program Settings");
    EXPECT_EQ(Texts<QGroupBox>(&window),
              (QStringList{"Autorun", "File Output", "File Association", "Link",
                           "Program Security", "Protection Options", "Passphrase Setup"}));
    EXPECT_EQ(Texts<QCheckBox>(&window),
              (QStringList{"Autostart Quillmark with Windows ?",
                           "Write output file to the same location as the original ?",
                           "Prompt for new save location for each file ?",
                           "Delete Original File After Encryption / Decryption ?",
                           "Integrate Encrypted Files Into Explorer Shell ?",
                           "Create Desktop Shortcut ?", "Secure Program With Password ?",
                           "Password Set", "Run in secure Mode only ?",
                           "Request password at startup ?"}));
    EXPECT_EQ(window.Button1->text(), "Clear All Passphrases");
    EXPECT_EQ(window.Button2->text(), "Display Current Passphrases");
    EXPECT_EQ(window.Button3->text(), "Update Settings");
    EXPECT_TRUE(window.Button3->isDefault());
    EXPECT_EQ(window.Button4->text(), "Cancel");
    EXPECT_FALSE(window.pset->isEnabled());
    ExpectFixedWithoutTitleButtons(&window);

    auto* securemode = window.findChild<QCheckBox*>("securemode");
    auto* requestpass = window.findChild<QCheckBox*>("requestpass");
    EXPECT_TRUE(securemode->isChecked());
    QTest::mouseClick(securemode, Qt::LeftButton);
    EXPECT_FALSE(securemode->isChecked());
    EXPECT_TRUE(requestpass->isChecked());
    EXPECT_TRUE(Form3.requestpass.Checked());
}

TEST_F(WindowsTest, SettingsDialogOpensThroughTheMenuAndClosesOnCancel) {
    SettingsForms forms(state, AMAutoRun1, prompts, host);
    AttachSettingsWindows(forms);
    state.delorig.SetChecked(true);
    WhenOpen([](QWidget* w) {
        EXPECT_TRUE(w->findChild<QCheckBox*>("delorig")->isChecked());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    forms.Form3.ShowSettings();
    EXPECT_EQ(forms.Form3.ModalResult, mrCancel);
    EXPECT_TRUE(host.Calls.empty());
}

TEST_F(WindowsTest, CurrentPassphrasesShowsWindows1252TextInBold) {
    Form4.Label1.Caption = "caf\xE9 \x80";  // Windows-1252 bytes
    CurrentPassphrasesWindow window(Form4);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Current Passphrase Settings");
    EXPECT_EQ(Texts<QGroupBox>(&window),
              (QStringList{"Phrase 1", "Phrase 2", "Phrase 3", "Phrase 4"}));
    EXPECT_EQ(window.Labels[0]->text(), QString::fromUtf8("café €"));
    EXPECT_EQ(window.Labels[1]->text(), "");
    EXPECT_TRUE(window.Labels[0]->font().bold());
    EXPECT_TRUE(window.OK->isDefault());
}

}  // namespace
