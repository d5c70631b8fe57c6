#include "settings/ui/program_settings_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/dialog_texts.h"

namespace qm {

namespace {

QGroupBox* Group(const char* caption, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromUtf8(caption), parent);
    new QVBoxLayout(group);
    return group;
}

}  // namespace

ProgramSettingsWindow::ProgramSettingsWindow(TForm3& form, QWidget* parent)
    : CoreDialog(form, texts::kSettingsCaption, parent), form_(form) {
    setObjectName("ProgramSettingsWindow");

    auto* autorun = Group(texts::kGroupAutorun, this);
    autorun->layout()->addWidget(Bind(form.autostart, texts::kAutostart));

    auto* output = Group(texts::kGroupFileOutput, this);
    output->layout()->addWidget(Bind(form.samelocation, texts::kSameLocation));
    output->layout()->addWidget(Bind(form.newlocation, texts::kNewLocation));
    output->layout()->addWidget(Bind(form.delorig, texts::kDeleteOriginal));

    auto* association = Group(texts::kGroupAssociation, this);
    association->layout()->addWidget(Bind(form.fileass, texts::kFileAss));

    auto* link = Group(texts::kGroupLink, this);
    link->layout()->addWidget(Bind(form.shortcut, texts::kShortcut));

    // The working copy of the master password (`mp`) is never shown.
    auto* security = Group(texts::kGroupSecurity, this);
    security->layout()->addWidget(Bind(form.secureit, texts::kSecureIt));
    pset = Bind(form.pset, texts::kPasswordSet);
    pset->setEnabled(false);
    security->layout()->addWidget(pset);
    auto* protection = Group(texts::kGroupProtection, security);
    protection->layout()->addWidget(Bind(form.securemode, texts::kSecureMode));
    protection->layout()->addWidget(Bind(form.requestpass, texts::kRequestPass));
    security->layout()->addWidget(protection);

    auto* passphrases = Group(texts::kGroupPassphrases, this);
    Button1 = Button(texts::kClearAll, [&form] { form.Button1Click(); });
    Button1->setObjectName("Button1");
    Button2 = Button(texts::kDisplayCurrent, [&form] { form.Button2Click(); });
    Button2->setObjectName("Button2");
    passphrases->layout()->addWidget(Button1);
    passphrases->layout()->addWidget(Button2);

    Button3 = Button(texts::kUpdateSettings, [&form] { form.Button3Click(); });
    Button3->setObjectName("Button3");
    Button3->setDefault(true);
    Button4 = Button(texts::kCancel, [&form] { form.Button4Click(); });
    Button4->setObjectName("Button4");

    auto* left = new QVBoxLayout;
    left->addWidget(autorun);
    left->addWidget(output);
    left->addWidget(association);
    left->addWidget(link);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(security);
    right->addWidget(passphrases);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

void ProgramSettingsWindow::CancelRequested() {
    Run([this] { form_.Button4Click(); });
}

}  // namespace qm
