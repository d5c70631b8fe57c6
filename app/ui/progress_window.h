#pragma once
// "Dropped File Processing": the log of the file being processed, shown while
// it runs. A progress bar appears under the log when a file takes longer than
// a moment; the event loop keeps running while a file runs, so the window
// repaints and the desktop stays responsive.

#include <QElapsedTimer>
#include <QWidget>

#include "app/pipeline.h"

class QPlainTextEdit;
class QProgressBar;

namespace qm {

class ProgressWindow : public QWidget, public ProgressLog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // ProgressLog: the pipeline's lines.
    void clear() override;
    void add(const std::string& line) override;

    // Bytes done over bytes to do of the current file.
    void showProgress(std::uint64_t done, std::uint64_t total);

    // Shown centred on the desktop; each file starts with a hidden bar.
    void showForFile();
    QStringList lines() const;

    QPlainTextEdit* logView() const { return log_; }
    QProgressBar* progressBar() const { return progressBar_; }

private:
    void keepResponsive(bool force);

    QPlainTextEdit* log_;
    QProgressBar* progressBar_;
    QElapsedTimer fileClock_;
    QElapsedTimer pumpClock_;
};

}  // namespace qm
