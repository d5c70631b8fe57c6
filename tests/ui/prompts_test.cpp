// The real prompts: message boxes, the password prompt and the folder prompt,
// offscreen, answered by finding the open dialog.

#include <QClipboard>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "shell/ui/qt_prompts.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

// Types text the way a keyboard does, one character per key press; QTest's
// own typing knows ASCII only.
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The key press of a standard shortcut, sent straight to the widget.
void press(QWidget* w, QKeySequence::StandardKey key) {
    const QKeyCombination combination = QKeySequence(key)[0];
    QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(w, &event);
}

class PromptsTest : public UiTest {
  protected:
    // Runs `step` on the modal dialog once it is open.
    template <class Dialog>
    static void whenOpen(std::function<void(Dialog*)> step) {
        QTimer::singleShot(0, [step] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }
    QtPrompts prompts;
};

TEST_F(PromptsTest, PasswordPromptLayoutAndMaskedEntry) {
    whenOpen<PasswordPromptWindow>([](PasswordPromptWindow* f) {
        EXPECT_EQ(f->windowTitle(), "Password");
        // As wide as the screen lets it be, up to 440: the field takes what
        // the toggle beside it leaves.
        EXPECT_EQ(f->size(), QSize(440, 117));
        EXPECT_EQ(f->bevel->geometry(), QRect(12, 8, 415, 68));
        EXPECT_EQ(f->keyImage->geometry(), QRect(28, 24, 42, 42));
        EXPECT_EQ(f->passwordLabel->geometry(), QRect(77, 22, 333, 15));
        EXPECT_EQ(f->passwordLabel->text(), "&Password:");
        EXPECT_EQ(f->passwordLabel->buddy(), f->passwordEdit);
        const QRect toggle = f->showButton->geometry();
        EXPECT_EQ(f->passwordEdit->geometry(), QRect(77, 39, toggle.left() - 4 - 77, 21));
        EXPECT_EQ(toggle.right(), 409);
        EXPECT_EQ(toggle.top(), 39);
        EXPECT_GT(f->passwordEdit->width(), 250);
        EXPECT_EQ(f->okButton->geometry(), QRect(267, 86, 78, 23));
        EXPECT_EQ(f->cancelButton->geometry(), QRect(350, 86, 78, 23));
        EXPECT_TRUE(f->okButton->isDefault());
        EXPECT_EQ(f->passwordEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f->passwordEdit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                      nullptr, f->passwordEdit),
                  '*');
        EXPECT_TRUE(f->passwordEdit->text().isEmpty());
        EXPECT_FALSE(f->okButton->isEnabled()) << "OK without text";
        typeText(f->passwordEdit, QString::fromUtf8("Café €5"));
        EXPECT_EQ(f->passwordEdit->text(), QString::fromUtf8("Café €5"));
        EXPECT_TRUE(f->okButton->isEnabled());
        f->okButton->click();
    });
    EXPECT_EQ(prompts.enterPassword("Password", "", false),
              std::string("Caf\xE9 \x80"
                          "5"));
}

TEST_F(PromptsTest, APromptIsWideEnoughForTheWholeOfItsCaption) {
    for (const char* caption : {"Confirm passphrase for method 3", "Please enter your master password",
                                "Please enter the passphrase that protects encryption method 3 (Triple-DES)"}) {
        SCOPED_TRACE(caption);
        PasswordPromptWindow f(QString::fromUtf8(caption), false);
        QFont bold = f.font();
        bold.setBold(true);
        EXPECT_GE(f.width(), QFontMetrics(bold).horizontalAdvance(caption) + 100);
        EXPECT_EQ(f.height(), 117);
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        // The content spans the window: the bevel centred, the buttons at
        // the right.
        EXPECT_LE(std::abs(f.bevel->geometry().center().x() - f.width() / 2), 10);
        EXPECT_EQ(f.cancelButton->geometry().right(), f.width() - 13);
        EXPECT_EQ(f.showButton->geometry().right(), f.width() - 31);
        // The field is named for what the caption asks.
        EXPECT_EQ(f.passwordLabel->text(),
                  std::string(caption).find("passphrase") != std::string::npos ? "&Passphrase:"
                                                                               : "&Password:");
    }
}

// "Show" shows what was typed, and hides it again; shown, nothing of it can
// be selected, so none of it reaches the clipboard or X's selection.
TEST_F(PromptsTest, ShowRevealsTheEntryButNeverLetsItBeCopied) {
    whenOpen<PasswordPromptWindow>([](PasswordPromptWindow* f) {
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->showButton->text(), "S&how");
        EXPECT_TRUE(f->showButton->isCheckable());
        typeText(f->passwordEdit, QStringLiteral("secret words"));
        EXPECT_EQ(f->showButton->shortcut(), QKeySequence(QStringLiteral("Alt+H")));
        f->showButton->click();
        EXPECT_TRUE(f->showButton->isChecked());
        EXPECT_EQ(f->passwordEdit->echoMode(), QLineEdit::Normal);
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        f->passwordEdit->selectAll();
        EXPECT_FALSE(f->passwordEdit->hasSelectedText());
        press(f->passwordEdit, QKeySequence::SelectAll);
        press(f->passwordEdit, QKeySequence::Copy);
        press(f->passwordEdit, QKeySequence::Cut);
        QTest::mouseDClick(f->passwordEdit, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("other"));
        if (QGuiApplication::clipboard()->supportsSelection()) {
            EXPECT_NE(QGuiApplication::clipboard()->text(QClipboard::Selection), "secret words");
        }
        EXPECT_EQ(f->passwordEdit->text(), QStringLiteral("secret words"));
        f->showButton->click();
        EXPECT_EQ(f->passwordEdit->echoMode(), QLineEdit::Password);
        f->okButton->click();
    });
    EXPECT_EQ(prompts.enterPassword("Passphrase", "", false), std::string("secret words"));
    QGuiApplication::clipboard()->clear();
}

TEST_F(PromptsTest, PastedLineBreaksAreDropped) {
    whenOpen<PasswordPromptWindow>([](PasswordPromptWindow* f) {
        // As a passphrase copied with its line from a text file arrives.
        f->passwordEdit->insert(QStringLiteral("pass\nphrase\r\n"));
        EXPECT_EQ(f->passwordEdit->text(), QStringLiteral("passphrase"));
        f->okButton->click();
    });
    EXPECT_EQ(prompts.enterPassword("Password", "", false), std::string("passphrase"));
}

TEST_F(PromptsTest, PasswordCancelAndInitialText) {
    whenOpen<PasswordPromptWindow>([](PasswordPromptWindow* f) {
        EXPECT_EQ(f->passwordEdit->text(), QString::fromUtf8("ä1"));
        EXPECT_TRUE(f->okButton->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(prompts.enterPassword("Password",
                               "\xE4"
                               "1",
                               false),
              std::nullopt);

    whenOpen<PasswordPromptWindow>([](PasswordPromptWindow* f) {
        EXPECT_TRUE(f->okButton->isEnabled()) << "empty entries allowed here";
        QTest::keyClick(f->passwordEdit, Qt::Key_Return);
    });
    EXPECT_EQ(prompts.enterPassword("Password", "", true), std::string());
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
        whenOpen<QMessageBox>([&c](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Confirm");
            EXPECT_EQ(box->icon(), c.qicon);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), "Line one <b>x</b>\nline two");
            EXPECT_EQ(box->standardButtons(), c.buttons == MsgButtons::Ok
                                                  ? QMessageBox::Ok
                                                  : QMessageBox::Yes | QMessageBox::No);
            box->button(c.press)->click();
        });
        EXPECT_EQ(prompts.messageBox("Line one <b>x</b>\n\rline two", "Confirm", c.icon, c.buttons),
                  c.want);
    }
    // Esc on a question is No.
    whenOpen<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(prompts.messageBox("?", "Confirm", MsgIcon::Question, MsgButtons::YesNo),
              MsgResult::No);
}

TEST_F(PromptsTest, AQuestionThatCannotBeUndoneDefaultsToTheSafeAnswerAndNamesBoth) {
    struct Case {
        std::function<void(QMessageBox*)> answer;
        MsgResult want;
    };
    auto press = [](const char* text) {
        return [text](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == text) b->click();
        };
    };
    const std::vector<Case> cases = {
        {[](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, MsgResult::No},
        {[](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, MsgResult::No},
        {press("&Keep Them"), MsgResult::No},
        {press("&Clear Passphrases"), MsgResult::Yes},
    };
    for (const Case& c : cases) {
        whenOpen<QMessageBox>([&c](QMessageBox* box) {
            QStringList texts;
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            texts.sort();
            EXPECT_EQ(texts, QStringList({"&Clear Passphrases", "&Keep Them"}));
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->defaultButton()->text(), "&Keep Them");
            EXPECT_EQ(box->text(), "Clear?\nSure.");
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            c.answer(box);
        });
        EXPECT_EQ(prompts.confirmAction("Clear?\n\rSure.", "Confirm", MsgIcon::Warning,
                                        "&Clear Passphrases", "&Keep Them"),
                  c.want);
    }
}


TEST_F(PromptsTest, APassphraseCanBePastedButNeverCopiedOut) {
    // As a password manager hands one over: through the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("from the manager"));
    whenOpen<PasswordPromptWindow>([](PasswordPromptWindow* f) {
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        press(f->passwordEdit, QKeySequence::Paste);
        EXPECT_EQ(f->passwordEdit->text(), QStringLiteral("from the manager"));
        EXPECT_EQ(f->passwordEdit->echoMode(), QLineEdit::Password);
        // Selected and copied or cut, it stays out of the clipboard (a cut
        // only deletes it).
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        f->passwordEdit->selectAll();
        press(f->passwordEdit, QKeySequence::Copy);
        f->passwordEdit->copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("other"));
        press(f->passwordEdit, QKeySequence::Cut);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("other"));
        EXPECT_EQ(f->passwordEdit->text(), QString());
        f->passwordEdit->setText(QStringLiteral("from the manager"));
        f->okButton->click();
    });
    EXPECT_EQ(prompts.enterPassword("Password", "", false), std::string("from the manager"));
    QGuiApplication::clipboard()->clear();
}

// Closing a prompt hands the keyboard back to the window it was opened from,
// not to the square every prompt belongs to.
TEST_F(PromptsTest, ClosingAPromptGivesTheKeyboardBackToItsOpener) {
    QWidget square, opener;
    square.show();
    prompts.setOwner(&square);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    whenOpen<PasswordPromptWindow>([&](PasswordPromptWindow* f) {
        // As a window manager does with a transient window closed.
        QObject::connect(f, &QDialog::finished, &square, [&] { square.activateWindow(); });
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(prompts.enterPassword("Password", "", false));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &opener);
    whenOpen<QMessageBox>([&](QMessageBox* box) {
        QObject::connect(box, &QDialog::finished, &square, [&] { square.activateWindow(); });
        QTest::keyClick(box, Qt::Key_Return);
    });
    prompts.messageBox("text", "title", MsgIcon::Information, MsgButtons::Ok);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &opener);
}

TEST_F(PromptsTest, FolderPromptTellsACancelFromAChoice) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out");
    const std::string title = "Please select the folder you wish to save your encrypted file in.";
    whenOpen<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), title);
        EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.path());
        d->reject();
    });
    EXPECT_EQ(prompts.selectFolder(title, dir.path()), std::nullopt);

    whenOpen<QFileDialog>([&](QFileDialog* d) {
        d->setDirectory(QString::fromStdString(dir / "out"));
        d->selectFile(QString::fromStdString(dir / "out"));
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_EQ(prompts.selectFolder(title, dir.path()), dir / "out");
}

TEST_F(PromptsTest, FolderPromptRefusesANameThatIsNotText) {
    // The dialog shows "a\xff" as "a\uFFFD"; taking that text back would name
    // another folder (or none), so the choice is refused and the prompt opens again.
    TempDir dir;
    std::filesystem::create_directory(dir / "a\xff");
    std::filesystem::create_directory(dir / "a\xef\xbf\xbd");  // the U+FFFD look-alike
    const std::string title = "Please select the folder you wish to save your encrypted file in.";
    // The dialogs in the order they must come: the first prompt, the warning,
    // the prompt again; a window that is still closing is not taken for the next.
    int stage = 0;
    QString warning, reopenedAt;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (auto* d = qobject_cast<QFileDialog*>(w); d && stage == 0) {
            // Opened at "a\xff" as the dialog names it: the lookalike's text.
            d->setDirectory(QFile::decodeName((dir / "a\xff").c_str()));
            stage = 1;
            QMetaObject::invokeMethod(d, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(w); box && stage == 1) {
            warning = box->text();
            stage = 2;
            box->accept();
        } else if (auto* again = qobject_cast<QFileDialog*>(w); again && stage == 2) {
            reopenedAt = again->directory().absolutePath();
            stage = 3;
            again->reject();
        }
    });
    driver.start(20);
    EXPECT_EQ(prompts.selectFolder(title, dir.path()), std::nullopt);
    EXPECT_EQ(stage, 3);
    EXPECT_TRUE(warning.contains(QStringLiteral("not text"))) << warning.toStdString();
    EXPECT_EQ(reopenedAt.toStdString(), dir.path());
}

}  // namespace
