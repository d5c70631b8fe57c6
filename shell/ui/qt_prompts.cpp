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
#include <QValidator>

#include "cipher/codepage.h"
#include "cipher/secure.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/focus_return.h"
#include "shell/ui/ui_text.h"

namespace qm {

namespace {

constexpr int kWidth = 269;
constexpr int kHeight = 117;
// What a title bar takes beside its text: the window menu and close buttons,
// margins, and room for a larger title font than the program's own.
constexpr int kTitleBarExtra = 110;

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
    setFixedSize(kWidth, kHeight);

    bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(12, 8, 244, 68);

    keyImage = new QLabel(this);
    keyImage->setObjectName(QStringLiteral("KeyImage"));
    keyImage->setGeometry(28, 24, 42, 42);
    keyImage->setPixmap(loadPicture("key", 42));

    // The field says what it takes, as the caption asks for it.
    const bool passphrase = caption.contains(QLatin1String(kPassphraseWord), Qt::CaseInsensitive) ||
                            caption.contains(uiText(kPassphraseWord), Qt::CaseInsensitive);
    passwordLabel = new QLabel(uiText(passphrase ? kPassphraseLabel : kPasswordLabel), this);
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    passwordLabel->setGeometry(77, 22, 162, 15);

    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    passwordEdit->setGeometry(77, 39, 162, 21);
    auto* style = new StarMaskStyle;
    style->setParent(this);
    passwordEdit->setStyle(style);
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setValidator(new LineBreakFilter(passwordEdit));
    passwordLabel->setBuddy(passwordEdit);

    okButton = new QPushButton(uiText(kOk), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(uiText(kCancel), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The places of Cancel and Help in a prompt that offers help, which this
    // one does not.
    okButton->setGeometry(96, 86, 78, 23);
    cancelButton->setGeometry(179, 86, 78, 23);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(passwordEdit, &QLineEdit::textChanged, this, &PasswordPromptWindow::updateOk);
    updateOk();
    passwordEdit->setFocus();
    fitCaption(caption);
}

void PasswordPromptWindow::fitCaption(const QString& caption) {
    // The caption says what the entry is for ("... for method 3"): a title
    // bar cut short of its end would hide that, so the window widens until
    // the title and the window manager's buttons fit, its content centred.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarExtra;
    if (wanted <= kWidth) return;
    const int shift = (wanted - kWidth) / 2;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->pos() + QPoint(shift, 0));
    setFixedSize(wanted, kHeight);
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
    QString chosen = QFileDialog::getExistingDirectory(owner(), QString::fromStdString(title),
                                                       QFile::decodeName(preselect.c_str()),
                                                       QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

}  // namespace qm
