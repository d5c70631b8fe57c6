#include "settings/ui/passphrase_setup_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/dialog_texts.h"

namespace qm {

PassphraseSetupWindow::PassphraseSetupWindow(TForm2& form, QWidget* parent)
    : CoreDialog(form, texts::kSetupCaption, parent), form_(form) {
    setObjectName("PassphraseSetupWindow");
    auto* layout = new QVBoxLayout(this);

    Label1 = new QLabel(QString::fromUtf8(texts::kSetupIntro), this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setFixedWidth(465);
    Label1->setMinimumHeight(143);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Label1);

    auto* systems = new QGridLayout;
    for (int n = 1; n <= 4; ++n) {
        auto* group = new QGroupBox(QString::fromUtf8(texts::kSystemGroup[n - 1]), this);
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(Bind(form.CheckBox(n), texts::kActivate[n - 1]));
        systems->addWidget(group, (n - 1) / 2, (n - 1) % 2);
    }
    layout->addLayout(systems);

    Finished = Button(texts::kFinished, [&form] { form.FinishedClick(); });
    Finished->setObjectName("Finished");
    Finished->setDefault(true);
    Cancel = Button(texts::kCancel, [&form] { form.CancelClick(); });
    Cancel->setObjectName("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Finished);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
}

void PassphraseSetupWindow::CancelRequested() {
    Run([this] { form_.CancelClick(); });
}

}  // namespace qm
