// Keyboard focus that can be seen, offscreen.

#include "shell/ui/visible_focus_style.h"

#include <QImage>
#include <QPushButton>
#include <QStyleFactory>
#include <QTreeWidget>

#include "ui_fixture.h"

using namespace qm;

namespace {

// Pixels that differ between the widget drawn without the focus and with
// the focus the keyboard gave it.
int focusMark(QWidget& window, QWidget& widget, QWidget& elsewhere) {
    elsewhere.setFocus();
    QApplication::processEvents();
    const QImage before = widget.grab().toImage();
    widget.setFocus();
    window.setAttribute(Qt::WA_KeyboardFocusChange, true);
    QApplication::processEvents();
    const QImage after = widget.grab().toImage();
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    int differ = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) differ += before.pixel(x, y) != after.pixel(x, y);
    return differ;
}

class VisibleFocusTest : public UiTest {
  protected:
    // The marks of a button's and a tree row's focus with `style` (set on
    // each widget: a widget's own style reaches no other).
    static std::pair<int, int> focusMarks(QStyle* style);
};

std::pair<int, int> VisibleFocusTest::focusMarks(QStyle* style) {
    QWidget window;
    QPushButton button(QStringLiteral("Encrypt Selected"), &window);
    button.setGeometry(10, 10, 121, 25);
    QTreeWidget tree(&window);
    tree.setGeometry(10, 50, 200, 100);
    tree.setHeaderHidden(true);
    tree.setAllColumnsShowFocus(true);  // as File Administration's folder tree
    auto* row = new QTreeWidgetItem(&tree, {QStringLiteral("Documents")});
    tree.setCurrentItem(row);
    for (QWidget* w : {&window, static_cast<QWidget*>(&button), static_cast<QWidget*>(&tree),
                       tree.viewport()})
        w->setStyle(style);
    window.resize(220, 160);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    return {focusMark(window, button, tree), focusMark(window, tree, button)};
}

TEST_F(VisibleFocusTest, AButtonAndATreeRowShowAFrameOnlyForTheKeyboard) {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto [fusionButton, fusionRow] = focusMarks(fusion.get());
    VisibleFocusStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto [button, row] = focusMarks(&style);
    // A frame two pixels wide around the button, where the style alone
    // marks it with a faint line; the row keeps a mark at least its outline
    // (the style colours a focused view's selection too).
    EXPECT_GE(button, fusionButton + 200);
    EXPECT_GE(row, 2 * (198 + 18)) << "Fusion alone: " << fusionRow;
}

}  // namespace
