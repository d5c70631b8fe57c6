#pragma once
// "About": the program's name, a short text, its licence, a link to the
// manual and a close button.

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

namespace qm {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Opens the link's target; false when nothing on this system opens it,
    // which a box then says.
    std::function<bool(const QUrl&)> openLink;
};

// Where the link leads for a program in `programFolder`: in the build tree,
// the source's README; installed, the README in the documentation folder
// (looked for beside the program's prefix, then under the configured one),
// else the man page.
QString aboutLinkTarget(const QString& programFolder);
// The same for this program.
QString aboutLinkTarget();

}  // namespace qm
