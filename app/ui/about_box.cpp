#include "app/ui/about_box.h"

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

#ifndef QM_DOC_DIR
#define QM_DOC_DIR "/usr/local/share/doc/Quillmark"
#endif

QString AboutLinkTarget() {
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

TForm9::TForm9(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setPixmap(applicationIcon().pixmap(64, 64));
    ProductName = new QLabel(QStringLiteral("<b>Quill Mark Encryptor</b>"), this);
    ProductName->setTextFormat(Qt::RichText);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Comments = new QLabel(
        QStringLiteral("Quillmark %1\n\nDrop files on the red square to encrypt them into .lok "
                       "files, and drop .lok files to decrypt them. Up to four cipher layers, "
                       "each keyed from a passphrase of your own.")
            .arg(QCoreApplication::applicationVersion()),
        this);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    Comments->setFixedWidth(300);
    Link = new QLabel(QStringLiteral("<a href=\"%1\">Read the manual</a>").arg(AboutLinkTarget()),
                      this);
    Link->setObjectName(QStringLiteral("Link"));
    Link->setTextFormat(Qt::RichText);
    Link->setOpenExternalLinks(true);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(ProductName);
    text->addWidget(Comments);
    text->addWidget(Link);
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addLayout(text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Program Protection"));
}

}  // namespace qm
