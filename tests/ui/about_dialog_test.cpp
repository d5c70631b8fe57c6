// The About box, offscreen: name, version, licence, and the link to the
// manual: where it leads, and that the keyboard reaches and opens it.

#include "app/ui/about_dialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "app/ui/window_texts.h"
#include "find_widget.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

using AboutDialogTest = UiTest;

// The one line of text whose words start with `start`, as a screen reader
// reads them.
QLabel* lineStarting(AboutDialog& about, const QString& start) {
    return findWhere<QLabel>(
        &about, QAccessible::StaticText, [&](const QString& name) { return name.startsWith(start); },
        "starting \"" + start + "\"");
}
QPushButton* button(AboutDialog& about, const char* caption) {
    return findByCaption<QPushButton>(&about, caption, QAccessible::Button);
}
// The message box the About box shows, if one shows.
QMessageBox* shownBox(AboutDialog& about) {
    for (QMessageBox* box : about.findChildren<QMessageBox*>())
        if (box->isVisible()) return box;
    return nullptr;
}

TEST_F(AboutDialogTest, NamesTheProgramItsVersionItsLicenceAndTheManual) {
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    AboutDialog about;
    QCoreApplication::setApplicationVersion(version);
    about.show();
    EXPECT_EQ(about.windowTitle(), "About");
    const QLabel* productName = findByName<QLabel>(&about, "Quillmark", QAccessible::StaticText);
    ASSERT_NE(productName, nullptr);
    EXPECT_EQ(productName->text(), "<b>Quillmark</b>");
    EXPECT_NE(lineStarting(about, "Quillmark 9.8.7\n\n"), nullptr);

    const auto* licence = findWhere<QLabel>(
        &about, QAccessible::StaticText,
        [](const QString& name) { return name.contains("General Public License"); },
        "naming the licence");
    ASSERT_NE(licence, nullptr) << "no line names the licence";
    EXPECT_TRUE(licence->isVisible());
    EXPECT_TRUE(licence->text().contains("GNU General Public License, version 3 or later"))
        << licence->text().toStdString();
    EXPECT_TRUE(licence->text().contains("GPL-3.0-or-later")) << licence->text().toStdString();

    const auto* link = button(about, window_text::kManualLink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "Read the &manual");
    EXPECT_EQ(link->accessibleDescription(), aboutLinkTarget());
    // Every control has a name for a screen reader, and the picture too.
    for (const QWidget* w : about.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(w);
        const QString name = !w->accessibleName().isEmpty()        ? w->accessibleName()
                             : label                               ? label->text()
                             : qobject_cast<const QPushButton*>(w) ? static_cast<const QPushButton*>(w)->text()
                                                                   : QString();
        EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className();
    }
    auto* ok = button(about, window_text::kOk);
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(about.isVisible());
}

// A link nothing opens says so, with where the manual is.
TEST_F(AboutDialogTest, ALinkNothingOpensSaysSo) {
    AboutDialog about;
    about.show();
    QUrl opened;
    about.openLink = [&](const QUrl& url) {
        opened = url;
        return false;
    };
    QPushButton* link = button(about, window_text::kManualLink);
    ASSERT_NE(link, nullptr);
    link->click();
    EXPECT_EQ(opened, QUrl(aboutLinkTarget()));
    auto* box = shownBox(about);
    ASSERT_NE(box, nullptr) << "failed in silence";
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(aboutLinkTarget())) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("man quillmark")) << box->text().toStdString();
    box->accept();
}

TEST_F(AboutDialogTest, TheLinkLeadsToTheInstalledManualAndToTheSourceReadmeOnlyInTheBuildTree) {
    const QString sourceReadme =
        QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_DIR "/README.md")).toString();
    EXPECT_EQ(aboutLinkTarget(QStringLiteral(QM_BINARY_DIR "/app/ui")), sourceReadme);

    TempDir prefix;
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/doc/quillmark");
    const QString bin = QString::fromStdString(prefix / "bin");
    // Installed without its README (a distribution may leave it out): never
    // the checkout the program was built from, but the man page.
    const QString without = aboutLinkTarget(bin);
    EXPECT_NE(without, sourceReadme);
    EXPECT_TRUE(without == "man:quillmark(1)" ||
                QFileInfo::exists(QUrl(without).toLocalFile()))
        << without.toStdString();

    writeFile(prefix / "share/doc/quillmark/README.md", "# Quillmark\n");
    EXPECT_EQ(aboutLinkTarget(bin),
              QUrl::fromLocalFile(QString::fromStdString(prefix / "share/doc/quillmark/README.md"))
                  .toString());
}

TEST_F(AboutDialogTest, TabReachesTheLinkAndSpaceOrReturnOpensIt) {
    AboutDialog about;
    about.show();
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    auto* link = button(about, window_text::kManualLink);
    auto* ok = button(about, window_text::kOk);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(ok, nullptr);
    int opened = 0;
    QObject::connect(link, &QPushButton::clicked, [&] { ++opened; });

    EXPECT_EQ(about.focusWidget(), ok) << "Return at once closes the box, as before";
    QTest::keyClick(about.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(about.focusWidget(), link);
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(opened, 1);
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(about.isVisible());

    QTest::keyClick(link, Qt::Key_Tab);
    ASSERT_EQ(about.focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(opened, 2);
}

}  // namespace
