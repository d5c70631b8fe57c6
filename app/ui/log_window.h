#pragma once
// "Last Drop's Log": every line the last drop wrote to the progress window,
// kept once that window has gone, to read and to copy into a report.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace qm {

class LogWindow : public QDialog {
    Q_OBJECT
public:
    explicit LogWindow(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);

    QPlainTextEdit* text;
    QPushButton* copyButton;  // the whole log to the clipboard
    QPushButton* closeButton;
};

}  // namespace qm
