// The real prompts: message boxes, the password prompt and the folder prompt,
// offscreen, answered by finding the open dialog.

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "shell/ui/qt_prompts.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

// Types text the way a keyboard does, one character per key press; QTest's
// own typing knows ASCII only.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

class PromptsTest : public UiTest {
  protected:
    // Runs `step` on the modal dialog once it is open.
    template <class Dialog>
    static void WhenOpen(std::function<void(Dialog*)> step) {
        QTimer::singleShot(0, [step] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }
    QtPrompts prompts;
};

TEST_F(PromptsTest, PasswordFormLayoutAndMaskedEntry) {
    WhenOpen<TPasswordForm>([](TPasswordForm* f) {
        EXPECT_EQ(f->windowTitle(), "Enter passphrase for method 1");
        EXPECT_EQ(f->size(), QSize(269, 117));
        EXPECT_EQ(f->Bevel->geometry(), QRect(12, 8, 244, 68));
        EXPECT_EQ(f->KeyImage->geometry(), QRect(28, 24, 42, 42));
        EXPECT_EQ(f->PasswordLabel->geometry(), QRect(77, 22, 162, 15));
        EXPECT_EQ(f->PasswordLabel->text(), "&Enter password:");
        EXPECT_EQ(f->PasswordLabel->buddy(), f->PasswordEdit);
        EXPECT_EQ(f->PasswordEdit->geometry(), QRect(77, 39, 162, 21));
        EXPECT_EQ(f->OKButton->geometry(), QRect(96, 86, 78, 23));
        EXPECT_EQ(f->CancelButton->geometry(), QRect(179, 86, 78, 23));
        EXPECT_TRUE(f->OKButton->isDefault());
        EXPECT_TRUE(f->HelpButton->isHidden());
        EXPECT_EQ(f->PasswordEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f->PasswordEdit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                      nullptr, f->PasswordEdit),
                  '*');
        EXPECT_TRUE(f->PasswordEdit->text().isEmpty());
        EXPECT_FALSE(f->OKButton->isEnabled()) << "OK without text";
        Type(f->PasswordEdit, QString::fromUtf8("Café €5"));
        Type(f->PasswordEdit, QString::fromUtf8("日本"));  // no Windows-1252 byte
        EXPECT_EQ(f->PasswordEdit->text(), QString::fromUtf8("Café €5"));
        EXPECT_TRUE(f->OKButton->isEnabled());
        f->OKButton->click();
    });
    EXPECT_EQ(prompts.Password("Enter passphrase for method 1", "", false),
              std::string("Caf\xE9 \x80"
                          "5"));
}

TEST_F(PromptsTest, PastedLineBreaksAreDropped) {
    WhenOpen<TPasswordForm>([](TPasswordForm* f) {
        // As a passphrase copied with its line from a text file arrives.
        f->PasswordEdit->insert(QStringLiteral("pass\nphrase\r\n"));
        EXPECT_EQ(f->PasswordEdit->text(), QStringLiteral("passphrase"));
        f->OKButton->click();
    });
    EXPECT_EQ(prompts.Password("Password", "", false), std::string("passphrase"));
}

TEST_F(PromptsTest, PasswordCancelAndInitialText) {
    WhenOpen<TPasswordForm>([](TPasswordForm* f) {
        EXPECT_EQ(f->PasswordEdit->text(), QString::fromUtf8("ä1"));
        EXPECT_TRUE(f->OKButton->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(prompts.Password("Password",
                               "\xE4"
                               "1",
                               false),
              std::nullopt);

    WhenOpen<TPasswordForm>([](TPasswordForm* f) {
        EXPECT_TRUE(f->OKButton->isEnabled()) << "empty entries allowed here";
        QTest::keyClick(f->PasswordEdit, Qt::Key_Return);
    });
    EXPECT_EQ(prompts.Password("Password", "", true), std::string());
}

TEST_F(PromptsTest, MessageBoxesShowTheTextPlainWithTheirTitleIconAndButtons) {
    struct Case {
        MsgIcon icon;
        MsgButtons buttons;
        QMessageBox::Icon qicon;
        QMessageBox::StandardButton press;
        MsgResult want;
    } cases[] = {
        {MsgIcon::Error, MsgButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, MsgResult::Ok},
        {MsgIcon::Information, MsgButtons::YesNo, QMessageBox::Information, QMessageBox::Yes,
         MsgResult::Yes},
        {MsgIcon::Question, MsgButtons::YesNo, QMessageBox::Question, QMessageBox::No,
         MsgResult::No},
    };
    for (const Case& c : cases) {
        WhenOpen<QMessageBox>([&c](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Confirm");
            EXPECT_EQ(box->icon(), c.qicon);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), "Line one <b>x</b>\nline two");
            EXPECT_EQ(box->standardButtons(), c.buttons == MsgButtons::Ok
                                                  ? QMessageBox::Ok
                                                  : QMessageBox::Yes | QMessageBox::No);
            box->button(c.press)->click();
        });
        EXPECT_EQ(prompts.MessageBox("Line one <b>x</b>\n\rline two", "Confirm", c.icon, c.buttons),
                  c.want);
    }
    // Esc on a question is No.
    WhenOpen<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(prompts.MessageBox("?", "Confirm", MsgIcon::Question, MsgButtons::YesNo),
              MsgResult::No);
}

TEST_F(PromptsTest, FolderPromptTellsACancelFromAChoice) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out");
    const std::string title = "Please select the folder you wish to save your encrypted file in.";
    WhenOpen<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), title);
        EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.path());
        d->reject();
    });
    EXPECT_EQ(prompts.Folder(title, dir.path()), std::nullopt);

    WhenOpen<QFileDialog>([&](QFileDialog* d) {
        d->setDirectory(QString::fromStdString(dir / "out"));
        d->selectFile(QString::fromStdString(dir / "out"));
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(prompts.Folder(title, dir.path()), dir / "out");
}

}  // namespace
