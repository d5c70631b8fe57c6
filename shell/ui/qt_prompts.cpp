#include "shell/ui/qt_prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

#include "cipher/codepage.h"
#include "shell/ui/desktop_resources.h"

namespace qm {

namespace {

// The edit masks with "*" whatever the desktop style's own mask character is.
class StarMaskStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Passphrases are Windows-1252 bytes; characters outside it cannot be typed,
// so an entry never fails to convert after OK. Line breaks of pasted text are
// dropped: the settings file keeps each passphrase on one line, so one with a
// line break would come back different after a restart.
class Windows1252Validator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        if (input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\r'))) {
            const qsizetype before = input.left(pos).count(QLatin1Char('\n')) +
                                     input.left(pos).count(QLatin1Char('\r'));
            input.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            pos -= static_cast<int>(before);
        }
        try {
            qm::cipher::Utf8ToWin1252(input.toStdString());
            return Acceptable;
        } catch (const qm::cipher::ECodePageError&) {
            return Invalid;
        }
    }
};

}  // namespace

TPasswordForm::TPasswordForm(const QString& caption, bool allowEmpty, QWidget* parent)
    : QDialog(parent), allowEmpty_(allowEmpty) {
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(269, 117);

    Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel->setGeometry(12, 8, 244, 68);

    KeyImage = new QLabel(this);
    KeyImage->setObjectName(QStringLiteral("KeyImage"));
    KeyImage->setGeometry(28, 24, 42, 42);
    KeyImage->setPixmap(Picture("key", 42));

    PasswordLabel = new QLabel(tr("&Enter password:"), this);
    PasswordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    PasswordLabel->setGeometry(77, 22, 162, 15);

    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setGeometry(77, 39, 162, 21);
    auto* style = new StarMaskStyle;
    style->setParent(this);
    PasswordEdit->setStyle(style);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordEdit->setValidator(new Windows1252Validator(PasswordEdit));
    PasswordLabel->setBuddy(PasswordEdit);

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    HelpButton = new QPushButton(tr("&Help"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    // Without help, OK and Cancel take the places of Cancel and Help.
    OKButton->setGeometry(96, 86, 78, 23);
    CancelButton->setGeometry(179, 86, 78, 23);
    HelpButton->setGeometry(179, 86, 78, 23);
    HelpButton->hide();

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(PasswordEdit, &QLineEdit::textChanged, this, &TPasswordForm::UpdateOk);
    UpdateOk();
    PasswordEdit->setFocus();
}

void TPasswordForm::UpdateOk() {
    OKButton->setEnabled(allowEmpty_ || !PasswordEdit->text().isEmpty());
}

QWidget* QtPrompts::Owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return owner_;
}

QString DisplayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return s;
}

MsgResult QtPrompts::MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                MsgButtons buttons) {
    QMessageBox box(Owner());
    box.setWindowTitle(QString::fromStdString(title));
    // Texts carry file names; never let one be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
    switch (icon) {
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
    }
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

std::optional<std::string> QtPrompts::Password(const std::string& caption,
                                               const std::string& initial, bool allowEmpty) {
    TPasswordForm form(QString::fromStdString(caption), allowEmpty, Owner());
    if (!initial.empty())
        form.PasswordEdit->setText(QString::fromStdString(qm::cipher::Win1252ToUtf8(initial)));
    if (QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    std::string entry = qm::cipher::Utf8ToWin1252(form.PasswordEdit->text().toStdString());
    form.PasswordEdit->clear();
    return entry;
}

std::optional<std::string> QtPrompts::Folder(const std::string& title,
                                             const std::string& preselect) {
    QString chosen = QFileDialog::getExistingDirectory(Owner(), QString::fromStdString(title),
                                                       QFile::decodeName(preselect.c_str()),
                                                       QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

}  // namespace qm
