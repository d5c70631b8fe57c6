#pragma once
// "About": the program's name, a short text, its licence, a link to the
// manual and a close button.

#include <QDialog>

class QLabel;
class QPushButton;

namespace qm {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

// Where the link leads: the manual installed with the program.
QString aboutLinkTarget();

}  // namespace qm
