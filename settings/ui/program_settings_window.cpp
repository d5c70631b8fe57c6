#include "settings/ui/program_settings_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/dialog_texts.h"
#include "shell/ui/ui_text.h"

namespace qm {

namespace {

QGroupBox* group(const char* caption, QWidget* parent) {
    auto* box = new QGroupBox(uiText(caption), parent);
    // Named by its own title: unnamed, a group inside another takes the
    // outer one's title, as every control in a group does.
    box->setAccessibleName(box->title().remove(QLatin1Char('&')));
    new QVBoxLayout(box);
    return box;
}

}  // namespace

ProgramSettingsWindow::ProgramSettingsWindow(ProgramSettings& dialog, QWidget* parent)
    : DialogWindow(texts::kSettingsCaption, parent), dialog_(dialog) {
    // The object names are the ones desktop tools and tests address.
    setObjectName("ProgramSettingsWindow");

    auto* autorun = group(texts::kGroupAutorun, this);
    autorun->layout()->addWidget(
        addBox(boxRow(&Settings::autostart), texts::kAutostart, "autostart"));

    auto* output = group(texts::kGroupFileOutput, this);
    // The two pairs keep exactly one of each on (the logic's pair rules), so
    // they show as radio buttons.
    auto* outputChoice = new QButtonGroup(output);
    output->layout()->addWidget(addChoice(outputChoice, boxRow(&Settings::sameLocation),
                                          texts::kSameLocation, "samelocation"));
    output->layout()->addWidget(addChoice(outputChoice, boxRow(&Settings::newLocation),
                                          texts::kNewLocation, "newlocation"));
    output->layout()->addWidget(
        addBox(boxRow(&Settings::deleteOriginal), texts::kDeleteOriginal, "delorig"));

    auto* association = group(texts::kGroupAssociation, this);
    association->layout()->addWidget(
        addBox(boxRow(&Settings::associateLok), texts::kFileAss, "fileass"));

    auto* link = group(texts::kGroupLink, this);
    link->layout()->addWidget(
        addBox(boxRow(&Settings::desktopShortcut), texts::kShortcut, "shortcut"));

    // The master password the dialog holds is never shown.
    auto* security = group(texts::kGroupSecurity, this);
    security->layout()->addWidget(
        addBox(boxRow(&Settings::protectWithPassword), texts::kSecureIt, "secureit"));
    passwordStatus_ = new QLabel(security);
    passwordStatus_->setObjectName("pset");
    security->layout()->addWidget(passwordStatus_);
    auto* protection = group(texts::kGroupProtection, security);
    auto* protectionChoice = new QButtonGroup(protection);
    protection->layout()->addWidget(addChoice(protectionChoice, boxRow(&Settings::secureModeOnly),
                                              texts::kSecureMode, "securemode"));
    protection->layout()->addWidget(addChoice(protectionChoice,
                                              boxRow(&Settings::askPasswordAtStart),
                                              texts::kRequestPass, "requestpass"));
    security->layout()->addWidget(protection);

    auto* passphrases = group(texts::kGroupPassphrases, this);
    auto* clearAllButton =
        addButton(uiText(texts::kClearAll), "Button1", [this] { dialog_.clearAllPassphrases(); });
    auto* showPassphrasesButton = addButton(uiText(texts::kDisplayCurrent), "Button2",
                                            [this] { dialog_.showCurrentPassphrases(); });
    passphrases->layout()->addWidget(clearAllButton);
    passphrases->layout()->addWidget(showPassphrasesButton);

    auto* updateButton = addButton(uiText(texts::kUpdateSettings), "Button3", [this] {
        dialog_.applySettings();
        finish(Accepted);
    });
    updateButton->setDefault(true);
    auto* cancelButton = addButton(uiText(texts::kCancel), "Button4", [this] { finish(Rejected); });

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
    auto* columns = columns_ = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(updateButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    sync();
}

void ProgramSettingsWindow::sync() {
    DialogWindow::sync();
    passwordStatus_->setText(uiText(
        dialog_.checked(&Settings::passwordSet) ? texts::kPasswordSet : texts::kPasswordNotSet));
}

QCheckBox* ProgramSettingsWindow::addBox(const SettingEntry& row, const char* caption,
                                         const char* objectName) {
    return addCheckBox(
        uiText(caption), objectName, [this, box = row.flag] { return dialog_.checked(box); },
        [this, box = row.flag](bool on) { dialog_.setChecked(box, on); });
}

QRadioButton* ProgramSettingsWindow::addChoice(QButtonGroup* group, const SettingEntry& row,
                                               const char* caption, const char* objectName) {
    return addRadioButton(
        group, uiText(caption), objectName, [this, box = row.flag] { return dialog_.checked(box); },
        [this, box = row.flag](bool on) { dialog_.setChecked(box, on); });
}

void ProgramSettingsWindow::narrow(int) {
    // One column: the security groups under the others.
    columns_->setDirection(QBoxLayout::TopToBottom);
}

void ProgramSettingsWindow::cancelRequested() {
    run([this] { finish(Rejected); });
}

}  // namespace qm
