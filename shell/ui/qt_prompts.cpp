#include "shell/ui/qt_prompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

#include "cipher/codepage.h"
#include "cipher/secure.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/focus_return.h"
#include "shell/ui/screen_room.h"
#include "shell/ui/ui_text.h"

namespace qm {

namespace {

constexpr int kWidth = 269;  // the least width
// The width it takes where the screen has room: a passphrase may run to
// 2,047 characters, and more of it shows in a wider field.
constexpr int kWideWidth = 440;
constexpr int kHeight = 117;
// What a title bar takes beside its text: the window menu and close buttons,
// margins, and room for a larger title font than the program's own.
constexpr int kTitleBarExtra = 110;

//: A toggle beside the password field: shows what was typed while pressed.
constexpr char kShowEntry[] = QT_TRANSLATE_NOOP("Quillmark", "S&how");
constexpr char kPassphraseLabel[] = QT_TRANSLATE_NOOP("Quillmark", "&Passphrase:");
constexpr char kPasswordLabel[] = QT_TRANSLATE_NOOP("Quillmark", "&Password:");
//: Found in a password prompt's title (letter case aside), this word makes the field's label
//: "&Passphrase:" rather than "&Password:": the word the prompts' titles use for a passphrase.
constexpr char kPassphraseWord[] = QT_TRANSLATE_NOOP("Quillmark", "passphrase");
//: The password prompt's button.
constexpr char kOk[] = QT_TRANSLATE_NOOP("Quillmark", "OK");
//: The password prompt's button.
constexpr char kCancel[] = QT_TRANSLATE_NOOP("Quillmark", "Cancel");
// What a screen reader calls a message box's picture and its row of buttons
// (Qt's catalogue has no words for them); "Error" is also a message's title.
//: A message box's title, and what a screen reader calls the picture of an error.
constexpr char kError[] = QT_TRANSLATE_NOOP("Quillmark", "Error");
constexpr char kFolderNameNotText[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "The name of the folder \"%1\" holds bytes that are not text, so it cannot be told apart "
    "from another folder. Rename it, or choose another folder.");
//: What a screen reader calls a message box's picture.
constexpr char kInformation[] = QT_TRANSLATE_NOOP("Quillmark", "Information");
//: What a screen reader calls a message box's picture.
constexpr char kQuestion[] = QT_TRANSLATE_NOOP("Quillmark", "Question");
//: What a screen reader calls a message box's picture.
constexpr char kWarning[] = QT_TRANSLATE_NOOP("Quillmark", "Warning");
//: What a screen reader calls a message box's row of buttons.
constexpr char kButtons[] = QT_TRANSLATE_NOOP("Quillmark", "Buttons");

// The edit masks with "*" whatever the desktop style's own mask character is.
class StarMaskStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Line breaks of pasted text are dropped: the settings file keeps each
// passphrase on one line, so one with a line break would come back different
// after a restart.
class LineBreakFilter : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        if (input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\r'))) {
            const qsizetype before = input.left(pos).count(QLatin1Char('\n')) +
                                     input.left(pos).count(QLatin1Char('\r'));
            input.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            pos -= static_cast<int>(before);
        }
        return Acceptable;
    }
};

}  // namespace

PasswordPromptWindow::PasswordPromptWindow(const QString& caption, bool allowEmpty, QWidget* parent)
    : QDialog(parent), allowEmpty_(allowEmpty) {
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    keyImage = new QLabel(this);
    keyImage->setObjectName(QStringLiteral("KeyImage"));
    keyImage->setGeometry(28, 24, 42, 42);
    keyImage->setPixmap(loadPicture("key", 42));

    // The field says what it takes, as the caption asks for it.
    const bool passphrase = caption.contains(QLatin1String(kPassphraseWord), Qt::CaseInsensitive) ||
                            caption.contains(uiText(kPassphraseWord), Qt::CaseInsensitive);
    passwordLabel = new QLabel(uiText(passphrase ? kPassphraseLabel : kPasswordLabel), this);
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));

    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    auto* style = new StarMaskStyle;
    style->setParent(this);
    passwordEdit->setStyle(style);
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setValidator(new LineBreakFilter(passwordEdit));
    passwordLabel->setBuddy(passwordEdit);

    // Pressed, the field shows what was typed. Nothing in it can be selected
    // then: a selection of plain text would reach the clipboard (and X's
    // selection, by a mere drag), which the masked field never lets it.
    showButton = new QToolButton(this);
    showButton->setObjectName(QStringLiteral("ShowButton"));
    showButton->setText(uiText(kShowEntry));
    showButton->setCheckable(true);
    showButton->setFocusPolicy(Qt::TabFocus);
    connect(showButton, &QToolButton::toggled, this, [this](bool shown) {
        passwordEdit->deselect();
        passwordEdit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(passwordEdit, &QLineEdit::selectionChanged, this, [this] {
        if (passwordEdit->echoMode() == QLineEdit::Normal && passwordEdit->hasSelectedText())
            passwordEdit->deselect();
    });

    okButton = new QPushButton(uiText(kOk), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(uiText(kCancel), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(passwordEdit, &QLineEdit::textChanged, this, &PasswordPromptWindow::updateOk);
    setTabOrder(passwordEdit, showButton);
    setTabOrder(showButton, okButton);
    setTabOrder(okButton, cancelButton);
    updateOk();
    passwordEdit->setFocus();
    placeControls(caption);
}

void PasswordPromptWindow::placeControls(const QString& caption) {
    // As wide as the screen lets it be, up to a width that shows a long
    // entry well; and wider still for the caption, which says what the entry
    // is for ("... for method 3"): a title bar cut short would hide that.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int forCaption = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtra;
    const int width =
        std::max({kWidth, std::min(kWideWidth, roomOnScreen(this).width()), forCaption});
    setFixedSize(width, kHeight);
    // The field and its label reach to the bevel's right edge less the toggle;
    // OK and Cancel sit at the right, in the places of Cancel and Help of a
    // prompt that offers help, which this one does not.
    const int toggle = std::max(showButton->sizeHint().width(), 44);
    bevel->setGeometry(12, 8, width - 25, 68);
    keyImage->setGeometry(28, 24, 42, 42);
    passwordLabel->setGeometry(77, 22, width - 107, 15);
    passwordEdit->setGeometry(77, 39, width - 107 - toggle - 4, 21);
    showButton->setGeometry(width - 30 - toggle, 39, toggle, 21);
    okButton->setGeometry(width - 173, 86, 78, 23);
    cancelButton->setGeometry(width - 90, 86, 78, 23);
}

void PasswordPromptWindow::accept() {
    // Passphrases are Windows-1252 bytes. A character outside it is refused
    // in lok's words, never dropped: a key from other text than was typed
    // would lock the files away.
    try {
        entry_ = qm::cipher::utf8ToWin1252(passwordEdit->text().toStdString());
    } catch (const qm::cipher::CodePageError& e) {
        QMessageBox box(QMessageBox::Critical, uiText(kError), QString::fromStdString(e.what()),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        passwordEdit->setFocus();
        return;
    }
    QDialog::accept();
}

std::string PasswordPromptWindow::takeEntry() {
    std::string out = entry_;
    qm::cipher::secureZero(entry_);
    entry_.clear();
    return out;
}

void PasswordPromptWindow::updateOk() {
    okButton->setEnabled(allowEmpty_ || !passwordEdit->text().isEmpty());
}

QWidget* QtPrompts::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return owner_;
}

QString displayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return s;
}

namespace {

void describe(QMessageBox& box, const std::string& text, const std::string& title, MsgIcon icon) {
    box.setWindowTitle(QString::fromStdString(title));
    // Texts carry file names; never let one be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    QString iconName;
    switch (icon) {
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            iconName = uiText(kError);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            iconName = uiText(kInformation);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            iconName = uiText(kQuestion);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            iconName = uiText(kWarning);
            break;
    }
    // Qt leaves its picture and its row of buttons nameless to a screen reader.
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        picture->setAccessibleName(iconName);
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        buttons->setAccessibleName(uiText(kButtons));
}

}  // namespace

MsgResult QtPrompts::confirmAction(const std::string& text, const std::string& title,
                                   MsgIcon icon, const std::string& act, const std::string& keep) {
    const FocusReturn focus;
    QMessageBox box(owner());
    describe(box, text, title, icon);
    QPushButton* actButton =
        box.addButton(QString::fromStdString(act), QMessageBox::DestructiveRole);
    QPushButton* keepButton = box.addButton(QString::fromStdString(keep), QMessageBox::RejectRole);
    box.setDefaultButton(keepButton);
    box.setEscapeButton(keepButton);
    box.exec();
    return box.clickedButton() == actButton ? MsgResult::Yes : MsgResult::No;
}

MsgResult QtPrompts::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                MsgButtons buttons) {
    const FocusReturn focus;
    QMessageBox box(owner());
    describe(box, text, title, icon);
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    int r = box.exec();
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    return r == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
}

std::optional<std::string> QtPrompts::enterPassword(const std::string& caption,
                                                    const std::string& initial, bool allowEmpty) {
    const FocusReturn focus;
    PasswordPromptWindow form(QString::fromStdString(caption), allowEmpty, owner());
    if (!initial.empty())
        form.passwordEdit->setText(QString::fromStdString(qm::cipher::win1252ToUtf8(initial)));
    if (QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    const bool accepted = form.exec() == QDialog::Accepted;
    form.passwordEdit->clear();
    if (!accepted) return std::nullopt;
    return form.takeEntry();
}

std::optional<std::string> QtPrompts::selectFolder(const std::string& title,
                                                   const std::string& preselect) {
    const FocusReturn focus;
    QString startIn = QFile::decodeName(preselect.c_str());
    for (;;) {
        const QString chosen = QFileDialog::getExistingDirectory(
            owner(), QString::fromStdString(title), startIn, QFileDialog::ShowDirsOnly);
        if (chosen.isEmpty()) return std::nullopt;
        // The dialog reads names as text: a byte that is not UTF-8 came back as
        // U+FFFD, and the path no longer names the folder that was picked.
        if (!chosen.contains(QChar::ReplacementCharacter)) return QFile::encodeName(chosen).toStdString();
        QMessageBox box(QMessageBox::Warning, uiText(kError), uiText(kFolderNameNotText).arg(chosen),
                        QMessageBox::Ok, owner());
        box.exec();
        startIn = chosen.left(chosen.indexOf(QChar::ReplacementCharacter));
        startIn = startIn.left(startIn.lastIndexOf(u'/') + 1);
    }
}

}  // namespace qm
