// The progress window's Cancel, Esc and time left, offscreen.

#include "app/ui/progress_window.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "ui_fixture.h"

using namespace qm;

namespace {

using ProgressWindowTest = UiTest;

TEST_F(ProgressWindowTest, CancelAndEscStopTheFileOnce) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        ProgressWindow window;
        int cancelled = 0;
        window.onCancel = [&] { ++cancelled; };
        window.clear();
        window.showForFile();
        ASSERT_TRUE(window.cancelButton()->isEnabled());
        EXPECT_EQ(window.cancelButton()->text(), "&Cancel");
        for (int i = 0; i < 2; ++i) {
            if (escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&window, &esc);
            } else {
                window.cancelButton()->click();
            }
        }
        EXPECT_EQ(cancelled, 1);
        EXPECT_FALSE(window.cancelButton()->isEnabled());
        window.clear();  // the next file can be cancelled again
        EXPECT_TRUE(window.cancelButton()->isEnabled());
    }
}

TEST_F(ProgressWindowTest, TheBarTellsTheTimeLeftOfALongFile) {
    ProgressWindow window;
    window.clear();
    window.showForFile();
    window.showProgress(10, 100);
    EXPECT_FALSE(window.progressBar()->isVisible()) << "no bar for a quick file";
    QTest::qWait(1600);
    window.showProgress(50, 100);
    EXPECT_TRUE(window.progressBar()->isVisible());
    const QString shown = window.progressBar()->text();
    EXPECT_TRUE(shown.startsWith("50%")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QRegularExpression("about \\d s left"))) << shown.toStdString();
    window.clear();
    EXPECT_EQ(window.progressBar()->format(), "%p%");

    struct Case {
        double seconds;
        const char* shown;
    };
    for (const Case& c : {Case{0.2, "about 1 s left"}, Case{42, "about 42 s left"},
                          Case{150, "about 3 min left"}, Case{3 * 3600 + 20 * 60, "about 3 h 20 min left"}})
        EXPECT_EQ(ProgressWindow::timeLeft(c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(ProgressWindow::timeLeft(-1), "");
}

}  // namespace
