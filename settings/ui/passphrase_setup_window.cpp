#include "settings/ui/passphrase_setup_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "settings/dialog_texts.h"
#include "shell/ui/ui_text.h"

namespace qm {

namespace {

// Object names desktop tools and tests address the widgets by.
constexpr std::array<const char*, PassphraseSetup::kSystems> kBoxNames = {"CheckBox1", "CheckBox2",
                                                                          "CheckBox3", "CheckBox4"};

}  // namespace

PassphraseSetupWindow::PassphraseSetupWindow(PassphraseSetup& setup, QWidget* parent)
    : DialogWindow(texts::kSetupCaption, parent), setup_(setup) {
    setObjectName("PassphraseSetupWindow");
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(QString::fromStdString(texts::setupIntro()), this);
    intro->setObjectName("Label1");
    intro->setWordWrap(true);
    intro->setFixedWidth(465);
    // As tall as its lines at that width: the window's layout asks a wrapped
    // label for its height at another width, and cut the last sentence off.
    intro->setMinimumHeight(std::max(143, intro->heightForWidth(465)));
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(intro);

    auto* systems = new QGridLayout;
    for (std::size_t n = 0; n < PassphraseSetup::kSystems; ++n) {
        auto* group = new QGroupBox(uiText(texts::kSystemGroup[n]), this);
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(addCheckBox(
            QString::fromStdString(texts::activateSystem(n)), kBoxNames[n],
            [&setup, n] { return setup.systemActive(n); },
            [&setup, n](bool on) { setup.setSystemActive(n, on); }));
        systems->addWidget(group, static_cast<int>(n / 2), static_cast<int>(n % 2));
    }
    layout->addLayout(systems);

    auto* finishedButton = addButton(uiText(texts::kFinished), "Finished", [this] {
        if (setup_.finish()) finish(Accepted);
    });
    finishedButton->setDefault(true);
    auto* cancelButton = addButton(uiText(texts::kCancel), "Cancel", [this] { cancel(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(finishedButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
}

void PassphraseSetupWindow::cancel() {
    if (setup_.cancel()) finish(Rejected);
}

void PassphraseSetupWindow::cancelRequested() {
    run([this] { cancel(); });
}

}  // namespace qm
