// The progress window's Cancel, Esc and time left, offscreen.

#include "app/ui/progress_window.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "app/ui/log_window.h"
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

// The progress window opens beside the square, never over it, so that a
// second drop can be made (that it leaves the keyboard where it was, which
// the offscreen platform does not tell, desktop_xvfb_test checks).
TEST_F(ProgressWindowTest, OpensBesideTheSquare) {
    const QRect area(0, 0, 1024, 768);
    const QSize size(690, 270);
    struct Case {
        const char* name;
        QRect square;
        QPoint expected;
    };
    const Case cases[] = {
        {"centre: room on neither side, so below", {496, 368, 33, 33}, {334, 409}},
        {"at the left edge: to its right", {0, 100, 33, 33}, {41, 100}},
        {"at the right edge: to its left", {991, 100, 33, 33}, {293, 100}},
        {"at the bottom right: left, raised to fit", {991, 735, 33, 33}, {293, 498}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = ProgressWindow::besideSquare(c.square, size, area);
        EXPECT_EQ(at, c.expected);
        EXPECT_FALSE(QRect(at, size).intersects(c.square));
        EXPECT_TRUE(area.contains(QRect(at, size)));
    }

    QWidget square(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    square.setFixedSize(33, 33);
    const QRect screen = square.screen()->availableGeometry();
    square.move(screen.center());
    square.show();
    ProgressWindow window(&square);
    window.clear();
    window.showForFile();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.frameGeometry().intersects(square.frameGeometry()));
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
}

// The last drop's log outlives the window, its files one after another;
// the "Last Drop's Log" window shows it and copies it whole.
TEST_F(ProgressWindowTest, TheLastDropsLogIsKeptAndCopiedWhole) {
    ProgressWindow window;
    auto file = [&](std::initializer_list<const char*> lines) {
        window.clear();
        for (const char* l : lines) window.add(l);
        window.fileEnded(FileResult{});
    };
    file({"File Selected For Encryption", "/d/a"});
    file({"File Selected For Encryption", "/d/b"});
    window.dropEnded();
    EXPECT_FALSE(window.isVisible());
    const QStringList first = {"File Selected For Encryption", "/d/a", "",
                               "File Selected For Encryption", "/d/b"};
    EXPECT_EQ(window.dropLog(), first);
    file({"File Selected For Decryption", "/d/c.lok"});
    window.dropEnded();
    EXPECT_EQ(window.dropLog(), (QStringList{"File Selected For Decryption", "/d/c.lok"}))
        << "a new drop, a new log";

    LogWindow log;
    log.setLines({});
    EXPECT_EQ(log.text->toPlainText(), "No file has been dropped yet.");
    log.setLines(first);
    log.show();
    EXPECT_TRUE(log.text->isReadOnly());
    QGuiApplication::clipboard()->clear();
    log.copyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), first.join('\n'));
    QGuiApplication::clipboard()->clear();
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
