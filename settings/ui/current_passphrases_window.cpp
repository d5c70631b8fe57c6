#include "settings/ui/current_passphrases_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/dialog_texts.h"
#include "settings/ui/text_conversion.h"

namespace qm {

CurrentPassphrasesWindow::CurrentPassphrasesWindow(TForm4& form, QWidget* parent)
    : CoreDialog(form, texts::kCurrentCaption, parent), form_(form) {
    setObjectName("CurrentPassphrasesWindow");
    auto* layout = new QVBoxLayout(this);
    for (int n = 0; n < 4; ++n) {
        auto* group = new QGroupBox(QString::fromUtf8(texts::kPhraseGroup[n]), this);
        auto* inner = new QVBoxLayout(group);
        Labels[n] = new QLabel(group);
        Labels[n]->setObjectName(QStringLiteral("Label%1").arg(n + 1));
        QFont bold = Labels[n]->font();
        bold.setBold(true);
        Labels[n]->setFont(bold);
        Labels[n]->setTextFormat(Qt::PlainText);
        Labels[n]->setMinimumWidth(280);
        Labels[n]->setWordWrap(true);
        inner->addWidget(Labels[n]);
        layout->addWidget(group);
    }
    OK = Button(texts::kOK, [&form] { form.OKClick(); });
    OK->setObjectName("OK");
    OK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addStretch();
    layout->addLayout(buttons);
    Sync();
}

void CurrentPassphrasesWindow::Sync() {
    CoreDialog::Sync();
    const TLabel* labels[] = {&form_.Label1, &form_.Label2, &form_.Label3, &form_.Label4};
    for (int n = 0; n < 4; ++n) Labels[n]->setText(FromWindows1252(labels[n]->Caption));
}

void CurrentPassphrasesWindow::CancelRequested() {
    Run([this] { form_.OKClick(); });
}

}  // namespace qm
