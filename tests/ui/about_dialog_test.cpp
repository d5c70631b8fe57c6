// The About box, offscreen: name, version, licence and the link to the manual.

#include "app/ui/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "ui_fixture.h"

using namespace qm;

namespace {

using AboutDialogTest = UiTest;

QString labelText(const AboutDialog& about, const char* name) {
    const auto* label = about.findChild<QLabel*>(QString::fromUtf8(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromUtf8(name));
}

TEST_F(AboutDialogTest, NamesTheProgramItsVersionItsLicenceAndTheManual) {
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    AboutDialog about;
    QCoreApplication::setApplicationVersion(version);
    about.show();
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(labelText(about, "ProductName"), "<b>Quill Mark Encryptor</b>");
    EXPECT_TRUE(labelText(about, "Comments").startsWith("Quillmark 9.8.7\n\n"))
        << labelText(about, "Comments").toStdString();

    const auto* licence = about.findChild<QLabel*>("Licence");
    ASSERT_NE(licence, nullptr) << "no line names the licence";
    EXPECT_TRUE(licence->isVisible());
    EXPECT_TRUE(licence->text().contains("GNU General Public License, version 3 or later"))
        << licence->text().toStdString();
    EXPECT_TRUE(licence->text().contains("GPL-3.0-or-later")) << licence->text().toStdString();

    EXPECT_EQ(labelText(about, "Link"),
              QStringLiteral("<a href=\"%1\">Read the manual</a>").arg(aboutLinkTarget()));
    auto* ok = about.findChild<QPushButton*>("OKButton");
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
