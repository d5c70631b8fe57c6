#include "app/ui/progress_window.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kBarDelayMs = 400;  // a file quicker than this shows no bar
constexpr int kPumpMs = 30;       // how often a running file lets events through
}  // namespace

TForm7::TForm7(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Dropped File Processing"));
    // Fixed single border, no title-bar buttons: the window is the program's,
    // not the user's, to close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFixedSize(673, 201);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setFixedWidth(673);
    ProgressBar1->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Memo1);
    layout->addWidget(ProgressBar1);
}

void TForm7::Clear() {
    Memo1->clear();
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    fileClock_.start();
}

void TForm7::Add(const std::string& line) {
    Memo1->appendPlainText(QString::fromStdString(line));
    KeepResponsive(true);
}

void TForm7::Progress(std::uint64_t done, std::uint64_t total) {
    if (fileClock_.isValid() && fileClock_.elapsed() >= kBarDelayMs && ProgressBar1->isHidden() &&
        total > 0)
        ProgressBar1->show();
    if (total > 0)
        ProgressBar1->setValue(static_cast<int>(done >= total ? 1000 : done * 1000 / total));
    KeepResponsive(false);
}

void TForm7::ShowForFile() {
    if (!fileClock_.isValid()) fileClock_.start();
    adjustSize();
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    KeepResponsive(true);
}

QStringList TForm7::Lines() const {
    QString text = Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TForm7::KeepResponsive(bool force) {
    if (!force && pumpClock_.isValid() && pumpClock_.elapsed() < kPumpMs) return;
    pumpClock_.start();
    QApplication::processEvents();
}

}  // namespace qm
