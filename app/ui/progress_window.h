#pragma once
// "Dropped File Processing": the log of the file being processed, shown while
// it runs. A progress bar appears under the log when a file takes longer than
// a moment, with the time left once it can be told; "Cancel" (or Esc) stops
// the file. The file runs on a worker thread; what it reports arrives here as
// queued calls.

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

#include "app/pipeline.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qm {

class ProgressWindow : public QWidget, public ProgressLog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // ProgressLog: the pipeline's lines.
    void clear() override;
    void add(const std::string& line) override;
    // Shown as a file starts, hidden as it ends (an error leaves it showing).
    void fileStarted(const std::string& path) override;
    void fileEnded(const FileResult& result) override;
    void progress(std::uint64_t done, std::uint64_t total) override;

    // Bytes done over bytes to do of the current file.
    void showProgress(std::uint64_t done, std::uint64_t total);

    // Shown beside the window it belongs to (the square), never over it, so
    // the next drop can be made; centred on the desktop when that is hidden.
    // It leaves the keyboard where the person was typing. Each file starts
    // with a hidden bar.
    void showForFile();
    // Where a window of `size` (its frame) goes beside `square`, inside
    // `area` and clear of it: to its right, else left, below or above; the
    // centre of `area` when no side has room.
    static QPoint besideSquare(const QRect& square, const QSize& size, const QRect& area);
    QStringList lines() const;

    // "Cancel" pressed, or Esc: the running file should stop.
    std::function<void()> onCancel;

    QPlainTextEdit* logView() const { return log_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // Every line of the last drop, its files one after another (a blank line
    // between them): kept once the window has gone, for "Details".
    const QStringList& dropLog() const { return dropLog_; }
    // The drop has ended: the next file's lines begin a new drop's log.
    void dropEnded() { dropDone_ = true; }

    // "about 3 min left" for a number of seconds; "" while it cannot be told.
    static QString timeLeft(double seconds);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void cancel();
    void fitScreen();

    QPlainTextEdit* log_;
    QProgressBar* progressBar_;
    QPushButton* cancelButton_;
    QElapsedTimer fileClock_;
    QStringList dropLog_;
    bool dropDone_ = false;
};

}  // namespace qm
