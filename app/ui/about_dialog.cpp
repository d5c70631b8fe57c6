#include "app/ui/about_dialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/window_texts.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/ui_text.h"

namespace qm {

using namespace window_text;

#ifndef QM_DOC_DIR
#define QM_DOC_DIR "/usr/local/share/doc/Quillmark"
#endif

namespace {
// The checkout's README, for a program still in its build tree (the build's
// CMakeCache.txt two folders up, which names the source folder); empty
// elsewhere. Read at run time, so that no build path is kept in the program
// and two builds of one source give the same bytes.
QString sourceReadme(const QString& programFolder) {
    QFile cache(programFolder + QStringLiteral("/../../CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    static const QByteArray kKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (!cache.atEnd()) {
        const QByteArray line = cache.readLine().trimmed();
        if (!line.startsWith(kKey)) continue;
        const QString readme = QString::fromUtf8(line.mid(kKey.size())) + QStringLiteral("/README.md");
        return QFileInfo::exists(readme) ? readme : QString();
    }
    return {};
}
}  // namespace

QString aboutLinkTarget(const QString& programFolder) {
    // Only a program still in its build tree reads the source's README: an
    // installed one may be far from any checkout.
    if (const QString readme = sourceReadme(programFolder); !readme.isEmpty())
        return QUrl::fromLocalFile(readme).toString();
    // A package may install under another prefix than the build was
    // configured with: beside the program first.
    QStringList candidates;
#ifdef QM_DOC_DIR_FROM_BIN
    candidates << QDir::cleanPath(programFolder + QStringLiteral("/" QM_DOC_DIR_FROM_BIN "/README.md"));
#endif
    candidates << QStringLiteral(QM_DOC_DIR "/README.md");
    for (const QString& readme : candidates)
        if (QFileInfo::exists(readme)) return QUrl::fromLocalFile(readme).toString();
    return QString::fromUtf8(kManPage);
}

QString aboutLinkTarget() { return aboutLinkTarget(QCoreApplication::applicationDirPath()); }

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromUtf8(kAboutName));
    setWindowTitle(uiText(kAboutTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(64, 64));
    icon->setAccessibleName(QStringLiteral("Quillmark"));
    auto* productName = new QLabel(QString::fromUtf8(kProductName), this);
    productName->setTextFormat(Qt::RichText);
    productName->setObjectName(QStringLiteral("ProductName"));
    auto* comments =
        new QLabel(uiText(kAboutText).arg(QCoreApplication::applicationVersion()), this);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);
    comments->setFixedWidth(300);
    auto* licence = new QLabel(uiText(kLicence), this);
    licence->setObjectName(QStringLiteral("Licence"));
    licence->setWordWrap(true);
    licence->setFixedWidth(300);
    // A button that looks like a link: Tab reaches it, Space and Return
    // open it, and assistive technology sees a button that says what it does.
    const QString target = aboutLinkTarget();
    auto* link = new QPushButton(uiText(kManualLink), this);
    link->setObjectName(QStringLiteral("Link"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(target);
    link->setAccessibleDescription(target);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    QPalette linkColours = link->palette();
    linkColours.setColor(QPalette::ButtonText, linkColours.color(QPalette::Link));
    link->setPalette(linkColours);
    openLink = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    connect(link, &QPushButton::clicked, this, [this, target] {
        if (openLink(QUrl(target))) return;
        // Not in silence: where the manual is, and the man page beside it.
        auto* box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                    uiText(kManualNotOpened).arg(target), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("ManualNotOpened"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    auto* ok = new QPushButton(uiText(kOk), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Return closes the box as it opens, until the keyboard moves to the link.
    ok->setFocus();

    auto* text = new QVBoxLayout;
    text->addWidget(productName);
    text->addWidget(comments);
    text->addWidget(licence);
    text->addWidget(link, 0, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace qm
