#include "app/ui/about_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/ui/desktop_resources.h"

namespace qm {

namespace {
constexpr char kObjectName[] = "Form9";
constexpr char kTitle[] = "About";
constexpr char kProductName[] = "<b>Quill Mark Encryptor</b>";
constexpr char kComments[] =
    "Quillmark %1\n\nDrop files on the red square to encrypt them into .lok files, and drop .lok "
    "files to decrypt them. Up to four cipher layers, each keyed from a passphrase of your own.";
constexpr char kLink[] = "<a href=\"%1\">Read the manual</a>";
constexpr char kOk[] = "OK";
}  // namespace

#ifndef QM_DOC_DIR
#define QM_DOC_DIR "/usr/local/share/doc/Quillmark"
#endif

QString aboutLinkTarget() {
    // Beside a build the manual is the source tree's README; installed, the
    // copy in the documentation folder, looked for from the program's own
    // folder first: a package may install under another prefix than the
    // build was configured with.
#ifdef QM_DOC_DIR_FROM_BIN
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/" QM_DOC_DIR_FROM_BIN "/README.md"));
    if (QFileInfo::exists(beside)) return QUrl::fromLocalFile(beside).toString();
#endif
    const QString installed = QStringLiteral(QM_DOC_DIR "/README.md");
    if (QFileInfo::exists(installed)) return QUrl::fromLocalFile(installed).toString();
#ifdef QM_SOURCE_README
    return QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_README)).toString();
#else
    return QUrl::fromLocalFile(installed).toString();
#endif
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromUtf8(kObjectName));
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(64, 64));
    auto* productName = new QLabel(QString::fromUtf8(kProductName), this);
    productName->setTextFormat(Qt::RichText);
    productName->setObjectName(QStringLiteral("ProductName"));
    auto* comments =
        new QLabel(QString::fromUtf8(kComments).arg(QCoreApplication::applicationVersion()), this);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);
    comments->setFixedWidth(300);
    auto* link = new QLabel(QString::fromUtf8(kLink).arg(aboutLinkTarget()), this);
    link->setObjectName(QStringLiteral("Link"));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    auto* ok = new QPushButton(QString::fromUtf8(kOk), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(productName);
    text->addWidget(comments);
    text->addWidget(link);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace qm
