#include "settings/ui/dialog_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <exception>

#include "settings/dialog_texts.h"
#include "shell/ui/ui_text.h"

namespace qm {

DialogWindow::DialogWindow(const char* caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(uiText(caption));
    setModal(true);
}

void DialogWindow::run(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        showError(this, errorTitle_, e.what());
    }
    sync();
}

QCheckBox* DialogWindow::addCheckBox(const QString& caption, const char* objectName,
                                     std::function<bool()> checked,
                                     std::function<void(bool)> click) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromUtf8(objectName));
    box->setChecked(checked());
    boxes_.emplace_back(box, std::move(checked));
    // Every change of state counts, however it came (an accessibility
    // action toggles without a click); sync's own updates do not echo back.
    connect(box, &QCheckBox::toggled, this, [this, click = std::move(click)](bool on) {
        if (!syncing_) run([&] { click(on); });
    });
    return box;
}

QRadioButton* DialogWindow::addRadioButton(QButtonGroup* group, const QString& caption,
                                           const char* objectName, std::function<bool()> checked,
                                           std::function<void(bool)> click) {
    auto* radio = new QRadioButton(caption, this);
    radio->setObjectName(QString::fromUtf8(objectName));
    group->addButton(radio);
    radio->setChecked(checked());
    radios_.emplace_back(radio, std::move(checked));
    // The choice made, by click, arrow key or accessibility action; the one
    // it unchecks follows from the logic's pair rules.
    connect(radio, &QRadioButton::toggled, this, [this, click = std::move(click)](bool on) {
        if (on && !syncing_) run([&] { click(on); });
    });
    return radio;
}

QPushButton* DialogWindow::addButton(const QString& caption, const char* objectName,
                                     std::function<void()> step) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(objectName));
    // Return presses the focused button; from any other control, the default.
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [this, step = std::move(step)] { run(step); });
    return button;
}

void DialogWindow::finish(int result) {
    finished_ = true;
    QDialog::done(result);
}

void DialogWindow::sync() {
    const QScopedValueRollback<bool> syncing(syncing_, true);
    for (auto& [box, checked] : boxes_) box->setChecked(checked());
    // An exclusive group refuses to uncheck its checked button; the logic
    // says which one is on.
    for (auto& [radio, checked] : radios_) {
        QButtonGroup* group = radio->group();
        group->setExclusive(false);
        radio->setChecked(checked());
        group->setExclusive(true);
    }
}

void DialogWindow::reject() {
    cancelRequested();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    event->ignore();
    cancelRequested();
}

void DialogWindow::showEvent(QShowEvent* event) {
    finished_ = false;
    QDialog::showEvent(event);
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void showError(QWidget* parent, const QString& title, const char* what) {
    QMessageBox::critical(parent, title.isEmpty() ? uiText(texts::kError) : title,
                          QString::fromUtf8(what));
}

}  // namespace qm
