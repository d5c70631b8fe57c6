#include "app/ui/progress_window.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ui/window_texts.h"

namespace qm {

using namespace window_text;

namespace {
constexpr int kBarDelayMs = 400;  // a file quicker than this shows no bar
constexpr int kPumpMs = 30;       // how often a running file lets events through
constexpr int kBarSteps = 1000;
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QString::fromUtf8(kProgressName));
    setWindowTitle(QString::fromUtf8(kProgressTitle));
    // Fixed single border, no title-bar buttons: the window is the program's,
    // not the user's, to close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QString::fromUtf8(kProgressLogName));
    log_->setReadOnly(true);
    log_->setFixedSize(673, 201);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QString::fromUtf8(kProgressBarName));
    progressBar_->setRange(0, kBarSteps);
    progressBar_->setFixedWidth(673);
    progressBar_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(log_);
    layout->addWidget(progressBar_);
}

void ProgressWindow::clear() {
    log_->clear();
    progressBar_->hide();
    progressBar_->setValue(0);
    fileClock_.start();
}

void ProgressWindow::add(const std::string& line) {
    log_->appendPlainText(QString::fromStdString(line));
    keepResponsive(true);
}

void ProgressWindow::showProgress(std::uint64_t done, std::uint64_t total) {
    if (fileClock_.isValid() && fileClock_.elapsed() >= kBarDelayMs && progressBar_->isHidden() &&
        total > 0)
        progressBar_->show();
    if (total > 0)
        progressBar_->setValue(
            static_cast<int>(done >= total ? kBarSteps : done * kBarSteps / total));
    keepResponsive(false);
}

void ProgressWindow::showForFile() {
    if (!fileClock_.isValid()) fileClock_.start();
    adjustSize();
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    keepResponsive(true);
}

QStringList ProgressWindow::lines() const {
    QString text = log_->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void ProgressWindow::keepResponsive(bool force) {
    if (!force && pumpClock_.isValid() && pumpClock_.elapsed() < kPumpMs) return;
    pumpClock_.start();
    QApplication::processEvents();
}

}  // namespace qm
