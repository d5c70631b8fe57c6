#pragma once
// TForm7, "Dropped File Processing": the log of the file being processed,
// shown while it runs. A progress bar appears under the log when a file takes
// longer than a moment; the event loop keeps running while a file runs, so
// the window repaints and the desktop stays responsive.

#include <QElapsedTimer>
#include <QWidget>

#include "app/pipeline.h"

class QPlainTextEdit;
class QProgressBar;

namespace qm {

class TForm7 : public QWidget, public TProgressLog {
    Q_OBJECT
  public:
    explicit TForm7(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QProgressBar* ProgressBar1;

    // TProgressLog: the pipeline's lines.
    void Clear() override;
    void Add(const std::string& line) override;

    // Bytes done over bytes to do of the current file.
    void Progress(std::uint64_t done, std::uint64_t total);

    // Shown centred on the desktop; each file starts with a hidden bar.
    void ShowForFile();
    QStringList Lines() const;

  private:
    void KeepResponsive(bool force);

    QElapsedTimer fileClock_;
    QElapsedTimer pumpClock_;
};

}  // namespace qm
