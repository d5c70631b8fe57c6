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
        passphraseLabels[n] = label;
    }
    okButton = addButton(uiText(texts::kOK), "OK", [this] { finish(Accepted); });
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
        QLabel* label = passphraseLabels[n];
        label->setText(fromWindows1252(viewer_.passphrases()[n]));
        // An empty label would be a nameless control to a screen reader.
        label->setAccessibleName(label->text().isEmpty() ? uiText(texts::kNoPassphrase)
                                                         : QString());
    }
}

void PassphraseViewerWindow::cancelRequested() {
    run([this] { finish(Accepted); });
}

}  // namespace qm
