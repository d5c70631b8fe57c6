/*
 * Shows a read-only log in a dialog with a button that copies all of it to the clipboard and a
 * default Close button; setLines replaces the whole text on each call.
 */
#include "app/ui/log_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/window_texts.h"
#include "shell/ui/screen_room.h"
#include "shell/ui/ui_text.h"

namespace qm {

using namespace window_text;

LogWindow::LogWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("LogWindow"));
    setWindowTitle(uiText(kLogTitle));
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("Log"));
    text->setReadOnly(true);
    text->setAccessibleName(uiText(kLogTitle));
    // Read-only, but selectable by the keyboard too.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    copyButton = new QPushButton(uiText(kCopyLog), this);
    copyButton->setObjectName(QStringLiteral("CopyButton"));
    // Not auto-default, so Enter reaches Close, the default button.
    copyButton->setAutoDefault(false);
    closeButton = new QPushButton(uiText(kClose), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setDefault(true);
    connect(copyButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(text->toPlainText()); });
    // accept closes the dialog.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    // Starts at 600 x 360, shrunk to whatever room the screen has.
    resize(QSize(600, 360).boundedTo(roomOnScreen(this)));
}

void LogWindow::setLines(const QStringList& lines) {
    // An empty list shows the no-log-yet text instead of a blank box.
    text->setPlainText(lines.isEmpty() ? uiText(kNoLogYet) : lines.join(QLatin1Char('\n')));
}

}  // namespace qm
