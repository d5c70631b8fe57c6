#include "settings/ui/core_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <exception>

namespace qm {

CoreDialog::CoreDialog(TForm& form, const char* caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form) {
    setWindowTitle(QString::fromUtf8(caption));
    setModal(true);
}

void CoreDialog::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowError(this, e.what());
    }
    Sync();
    if (form_.ModalResult != mrNone)
        QDialog::done(form_.ModalResult == mrOk ? Accepted : Rejected);
}

QCheckBox* CoreDialog::Bind(TCheckBox& box, const char* caption) {
    auto* widget = new QCheckBox(QString::fromUtf8(caption), this);
    widget->setObjectName(QString::fromStdString(box.Name()));
    widget->setChecked(box.Checked());
    boxes_.emplace_back(widget, &box);
    // clicked is the person's click only; Sync's own updates do not echo back.
    connect(widget, &QCheckBox::clicked, this,
            [this, &box](bool checked) { Run([&box, checked] { box.SetChecked(checked); }); });
    return widget;
}

QPushButton* CoreDialog::Button(const char* caption, std::function<void()> handler) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { Run(handler); });
    return button;
}

void CoreDialog::Sync() {
    for (auto& [widget, box] : boxes_) widget->setChecked(box->Checked());
}

void CoreDialog::reject() { CancelRequested(); }

void CoreDialog::closeEvent(QCloseEvent* event) {
    if (form_.ModalResult != mrNone) {
        event->accept();
        return;
    }
    event->ignore();
    CancelRequested();
}

void CoreDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ShowError(QWidget* parent, const char* what) {
    QString title = QGuiApplication::applicationDisplayName();
    QMessageBox::critical(parent, title, QString::fromUtf8(what));
}

}  // namespace qm
