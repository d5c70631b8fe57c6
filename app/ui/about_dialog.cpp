#include "app/ui/about_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/window_texts.h"
#include "shell/ui/desktop_resources.h"

namespace qm {

using namespace window_text;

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
    setObjectName(QString::fromUtf8(kAboutName));
    setWindowTitle(QString::fromUtf8(kAboutTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(64, 64));
    auto* productName = new QLabel(QString::fromUtf8(kProductName), this);
    productName->setTextFormat(Qt::RichText);
    productName->setObjectName(QStringLiteral("ProductName"));
    auto* comments =
        new QLabel(QString::fromUtf8(kAboutText).arg(QCoreApplication::applicationVersion()), this);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);
    comments->setFixedWidth(300);
    auto* licence = new QLabel(QString::fromUtf8(kLicence), this);
    licence->setObjectName(QStringLiteral("Licence"));
    licence->setWordWrap(true);
    licence->setFixedWidth(300);
    auto* link = new QLabel(QString::fromUtf8(kManualLink).arg(aboutLinkTarget()), this);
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
    text->addWidget(licence);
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
