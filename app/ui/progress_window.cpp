#include "app/ui/progress_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "app/ui/window_texts.h"
#include "shell/ui/screen_room.h"
#include "shell/ui/ui_text.h"

namespace qm {

using namespace window_text;

namespace {
constexpr QSize kLogSize(673, 201);
constexpr int kBarDelayMs = 400;  // a file quicker than this shows no bar
constexpr int kBarSteps = 1000;
// The time left is told once the file has run this long and is this far on:
// earlier guesses jump about.
constexpr qint64 kEstimateAfterMs = 1500;
constexpr double kEstimateAfterShare = 0.02;
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QString::fromUtf8(kProgressName));
    setWindowTitle(uiText(kProgressTitle));
    // Fixed single border, no title-bar buttons: the window is the program's,
    // not the user's, to close; "Cancel" stops the file. A dialog, so that
    // the desktop keeps it above the window it belongs to (the drop target).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QString::fromUtf8(kProgressLogName));
    log_->setReadOnly(true);
    log_->setFixedSize(kLogSize);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log_->setFocusPolicy(Qt::NoFocus);
    log_->setAccessibleName(uiText(kProgressLogAccessibleName));

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QString::fromUtf8(kProgressBarName));
    progressBar_->setRange(0, kBarSteps);
    progressBar_->setAccessibleName(uiText(kProgressBarAccessibleName));
    progressBar_->hide();

    cancelButton_ = new QPushButton(uiText(kCancel), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::cancel);

    auto* under = new QHBoxLayout;
    under->setContentsMargins(4, 0, 4, 4);
    under->addWidget(progressBar_, 1);
    under->addStretch();
    under->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(log_);
    layout->addLayout(under);
}

void ProgressWindow::clear() {
    log_->clear();
    // A file's log begins: a new drop's, or the next file of this one.
    if (std::exchange(dropDone_, false))
        dropLog_.clear();
    else if (!dropLog_.isEmpty())
        dropLog_ << QString();
    progressBar_->hide();
    progressBar_->setValue(0);
    progressBar_->resetFormat();
    cancelButton_->setEnabled(true);
    fileClock_.start();
}

void ProgressWindow::add(const std::string& line) {
    log_->appendPlainText(QString::fromStdString(line));
    dropLog_ << QString::fromStdString(line);
}

void ProgressWindow::fileStarted(const std::string&) { showForFile(); }

void ProgressWindow::fileEnded(const FileResult&) { hide(); }

void ProgressWindow::progress(std::uint64_t done, std::uint64_t total) { showProgress(done, total); }

QString ProgressWindow::timeLeft(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) return {};
    const long s = std::lround(seconds);
    QString amount;
    if (s < 60)
        amount = uiText(kSecondsLeft).arg(std::max(1L, s));
    else if (s < 3600)
        amount = uiText(kMinutesLeft).arg(std::lround(seconds / 60));
    else
        amount = uiText(kHoursLeft)
                     .arg(s / 3600)
                     .arg(std::lround((seconds - double(s / 3600) * 3600) / 60));
    return uiText(kTimeLeft).arg(amount);
}

void ProgressWindow::showProgress(std::uint64_t done, std::uint64_t total) {
    if (fileClock_.isValid() && fileClock_.elapsed() >= kBarDelayMs && progressBar_->isHidden() &&
        total > 0)
        progressBar_->show();
    if (total > 0) {
        const double share = done >= total ? 1.0 : double(done) / double(total);
        progressBar_->setValue(static_cast<int>(share * kBarSteps));
        const qint64 ms = fileClock_.isValid() ? fileClock_.elapsed() : 0;
        if (ms >= kEstimateAfterMs && share >= kEstimateAfterShare && share < 1.0) {
            const QString left = timeLeft(ms / 1000.0 * (1.0 - share) / share);
            progressBar_->setFormat(QStringLiteral("%p%") + (left.isEmpty() ? "" : "  ·  " + left));
        }
    }
}

void ProgressWindow::fitScreen() {
    // Narrower and lower where the screen is smaller; the bar and the button
    // stay below the log.
    const QSize room = roomOnScreen(this);
    const int under = std::max(cancelButton_->sizeHint().height(), progressBar_->sizeHint().height()) + 6;
    log_->setFixedSize(std::min(kLogSize.width(), room.width()),
                       std::max(60, std::min(kLogSize.height(), room.height() - under)));
    adjustSize();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    fitScreen();
    QWidget::showEvent(event);
    moveIntoScreen(this);
}

void ProgressWindow::showForFile() {
    if (!fileClock_.isValid()) fileClock_.start();
    cancelButton_->setEnabled(true);
    fitScreen();
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        QSize frame = frameGeometry().size();
        if (frame == size()) frame += QSize(8, 34);  // a frame the desktop will add
        QWidget* square = parentWidget();
        if (square && square->isVisible())
            move(besideSquare(square->frameGeometry(), frame, area));
        else
            move(area.center() - QRect(QPoint(), frame).center());
    }
    // Shown without the keyboard: typing elsewhere goes on there. A click on
    // the window gives it Esc.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    raise();
}

QPoint ProgressWindow::besideSquare(const QRect& square, const QSize& size, const QRect& area) {
    constexpr int kGap = 8;
    // Level with the square where the side has room, kept inside the area.
    auto along = [](int at, int length, int low, int high) {
        return std::max(low, std::min(at, high - length));
    };
    const int top = along(square.top(), size.height(), area.top(), area.bottom() + 1);
    const int left = along(square.left(), size.width(), area.left(), area.right() + 1);
    const QPoint places[] = {
        {square.right() + 1 + kGap, top},
        {square.left() - kGap - size.width(), top},
        {left, square.bottom() + 1 + kGap},
        {left, square.top() - kGap - size.height()},
    };
    for (const QPoint& at : places) {
        const QRect placed(at, size);
        if (area.contains(placed) && !placed.intersects(square)) return at;
    }
    return area.center() - QRect(QPoint(), size).center();
}

QStringList ProgressWindow::lines() const {
    QString text = log_->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::cancel() {
    if (!cancelButton_->isEnabled()) return;
    // Once: the file is on its way out.
    cancelButton_->setEnabled(false);
    if (onCancel) onCancel();
}

}  // namespace qm
