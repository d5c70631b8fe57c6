// What the keyboard and a screen reader reach in the desktop's own windows,
// offscreen: an access key on every labelled control and button, and the
// square told as a button that opens its menu.

#include <QAbstractButton>
#include <QAccessible>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <map>

#include "app/ui/about_dialog.h"
#include "app/ui/drop_target_window.h"
#include "app/ui/file_admin_window.h"
#include "app/ui/program_core.h"
#include "app/ui/progress_window.h"
#include "shell/ui/accessible_roles.h"
#include "square_parts.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

class WindowAccessTest : public UiTest {
  protected:
    void SetUp() override { installAccessibleRoles(); }
    ScriptedPrompts prompts;
    MemoryPlacementStorage storage;
    ProgramCore core{prompts};
};

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

TEST_F(WindowAccessTest, EveryLabelledControlAndButtonHasAnAccessKeyOfItsOwn) {
    ProgressWindow progress;
    FileAdminWindow admin(core, prompts);
    AboutDialog about;
    for (QWidget* window : std::initializer_list<QWidget*>{&progress, &admin, &about}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        std::map<QString, QString> taken;  // key: text
        auto check = [&](const QString& text) {
            const QString key = QKeySequence::mnemonic(text).toString();
            EXPECT_FALSE(key.isEmpty()) << "no access key: " << text.toStdString();
            if (key.isEmpty()) return;
            const auto [at, fresh] = taken.emplace(key, text);
            EXPECT_TRUE(fresh) << text.toStdString() << " and " << at->second.toStdString()
                               << " share " << key.toStdString();
        };
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (!b->text().isEmpty()) check(b->text());
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy()) check(l->text());
        EXPECT_FALSE(taken.empty());
    }
}

TEST_F(WindowAccessTest, TheSquareIsAButtonThatOpensTheMenuAndSaysTheWayBack) {
    DropTargetWindow square(core, storage);
    EXPECT_EQ(accessible(&square)->role(), QAccessible::Window);
    // The square's panel holds the picture: a named group around a button.
    QLabel* pictureWidget = squarePicture(square);
    ASSERT_NE(pictureWidget, nullptr);
    QWidget* panel = pictureWidget->parentWidget();
    ASSERT_NE(panel, &square);
    EXPECT_EQ(accessible(panel)->role(), QAccessible::Grouping);
    EXPECT_FALSE(accessible(panel)->text(QAccessible::Name).isEmpty());
    QAccessibleInterface* picture = accessible(pictureWidget);
    ASSERT_EQ(picture->role(), QAccessible::Button);
    EXPECT_EQ(picture->text(QAccessible::Name), "Drop files here");
    EXPECT_TRUE(picture->text(QAccessible::Description).contains("Starting Quillmark again"));
    EXPECT_EQ(pictureWidget->toolTip(), picture->text(QAccessible::Description));
    QMenu* menu = trayMenu(square);
    ASSERT_NE(menu, nullptr);

    square.showDropTarget();
    for (const QString& action : {QAccessibleActionInterface::pressAction(),
                                  QAccessibleActionInterface::showMenuAction()}) {
        SCOPED_TRACE(action.toStdString());
        ASSERT_TRUE(picture->actionInterface()->actionNames().contains(action));
        picture->actionInterface()->doAction(action);
        EXPECT_TRUE(waitFor([&] { return menu->isVisible(); }));
        menu->hide();
    }
}

TEST_F(WindowAccessTest, TheProgressWindowIsADialogWithItsLogAndBarNamed) {
    ProgressWindow progress;
    EXPECT_EQ(accessible(&progress)->role(), QAccessible::Dialog);
    EXPECT_EQ(accessible(progress.logView())->text(QAccessible::Name), "Progress log");
    EXPECT_EQ(accessible(progress.progressBar())->text(QAccessible::Name), "Progress");
    // Qt's own part inside the log is named for it, not a nameless filler.
    QAccessibleInterface* inside = accessible(progress.logView()->viewport());
    EXPECT_EQ(inside->role(), QAccessible::Grouping);
    EXPECT_EQ(inside->text(QAccessible::Name), "Progress log");
}

}  // namespace
