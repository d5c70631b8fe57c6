#include "settings/ui/passphrase_viewer_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/dialog_texts.h"
#include "settings/ui/text_conversion.h"
#include "shell/ui/ui_text.h"

namespace qm {

namespace {
// A passphrase of up to 2047 characters may have no blank to wrap at: it is
// given places to break (zero-width spaces) so that it wraps within the
// window instead of widening it past the screen.
QString breakable(const QString& text) {
    constexpr int kRun = 32;
    QString out;
    int run = 0;
    for (QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kRun) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}
}  // namespace

PassphraseViewerWindow::PassphraseViewerWindow(PassphraseViewer& viewer, QWidget* parent)
    : DialogWindow(texts::kCurrentCaption, parent), viewer_(viewer) {
    setObjectName("CurrentPassphrasesWindow");
    auto* layout = new QVBoxLayout(this);
    for (std::size_t n = 0; n < cipher::kSystemCount; ++n) {
        auto* group = new QGroupBox(QString::fromStdString(texts::phraseGroup(n)), this);
        auto* inner = new QVBoxLayout(group);
        QLabel* label = new QLabel(group);
        label->setObjectName(QStringLiteral("Label%1").arg(cipher::kSystems[n].number));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(280);
        label->setWordWrap(true);
        inner->addWidget(label);
        layout->addWidget(group);
        passphraseLabels_[n] = label;
    }
    auto* okButton = addButton(uiText(texts::kOK), "OK", [this] { finish(Accepted); });
    okButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    sync();
}

void PassphraseViewerWindow::sync() {
    DialogWindow::sync();
    for (std::size_t n = 0; n < cipher::kSystemCount; ++n) {
        QLabel* label = passphraseLabels_[n];
        const QString text = fromWindows1252(viewer_.passphrases()[n]);
        const QString shown = breakable(text);
        label->setText(shown);
        // An empty label would be a nameless control to a screen reader; one
        // broken for the screen is read as typed.
        label->setAccessibleName(text.isEmpty()    ? uiText(texts::kNoPassphrase)
                                 : shown != text ? text
                                                 : QString());
    }
}

void PassphraseViewerWindow::cancelRequested() {
    run([this] { finish(Accepted); });
}

}  // namespace qm
