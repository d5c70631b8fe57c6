#pragma once
// TForm9, "About": the program's name, a short text, a link and a close
// button. TForm8, "Program Protection", exists for the whole run but has
// nothing to show.

#include <QDialog>

class QLabel;
class QPushButton;

namespace qm {

class TForm9 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm9(QWidget* parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Comments;
    QLabel* Link;
    QPushButton* OKButton;
};

class TForm8 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm8(QWidget* parent = nullptr);
};

// Where the about box's link leads: the manual installed with the program.
QString AboutLinkTarget();

}  // namespace qm
