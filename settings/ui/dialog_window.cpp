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
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "settings/dialog_texts.h"
#include "shell/ui/screen_room.h"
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
    fitScreen();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    moveIntoScreen(this);
}

void DialogWindow::fitScreen() {
    QLayout* whole = layout();
    if (!whole) return;
    const QSize room = roomOnScreen(this);
    if (!scroll_) {
        whole->activate();
        if (whole->sizeHint().width() > room.width()) {
            narrow(room.width());
            whole->invalidate();
            whole->activate();
        }
        if (whole->sizeHint().width() <= room.width() &&
            whole->sizeHint().height() <= room.height()) {
            whole->setSizeConstraint(QLayout::SetFixedSize);
            adjustSize();
            return;
        }
        // Larger than the screen: the body goes into a scroll area, the row
        // of buttons (the layout's last item) stays below it.
        QLayoutItem* buttons = whole->count() > 1 ? whole->takeAt(whole->count() - 1) : nullptr;
        auto* body = new QWidget;
        body->setLayout(whole);  // takes it, and the widgets in it, from this window
        scroll_ = new WholeScrollArea(this);
        scroll_->setObjectName(QStringLiteral("Body"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setWidget(body);
        scroll_->setAccessibleName(windowTitle());
        auto* outer = new QVBoxLayout(this);
        outer->addWidget(scroll_, 1);
        scroll_->show();  // made in a shown window: else only once the loop runs
        if (buttons && buttons->layout()) {
            outer->addLayout(buttons->layout());
        } else if (buttons) {
            if (buttons->widget()) outer->addWidget(buttons->widget());
            delete buttons;
        }
    }
    QLayout* outer = layout();
    outer->setSizeConstraint(QLayout::SetDefaultConstraint);
    scroll_->updateGeometry();  // its hint is cached from before it held the body
    outer->invalidate();
    outer->activate();
    QSize wanted = outer->sizeHint();
    // Scrolled up and down, the body needs room for the scroll bar beside it.
    if (wanted.height() > room.height())
        wanted.rwidth() += scroll_->verticalScrollBar()->sizeHint().width();
    if (wanted.width() > room.width())
        wanted.rheight() += scroll_->horizontalScrollBar()->sizeHint().height();
    setFixedSize(wanted.boundedTo(room));
}

void showError(QWidget* parent, const QString& title, const char* what) {
    QMessageBox::critical(parent, title.isEmpty() ? uiText(texts::kError) : title,
                          QString::fromUtf8(what));
}

}  // namespace qm
