// The drop window, its menu and the progress window, offscreen.

#include "app/ui/main_window.h"

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

#include "app/ui/progress_window.h"
#include "shell/ui/tray_icon.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

class MainWindowTest : public UiTest {
  protected:
    void SetUp() override {
        form1 = std::make_unique<TForm1>(prompts, storage);
        form7 = std::make_unique<TForm7>();
        form1->SetProgressWindow(form7.get());
        // Start-up (nothing to do here) runs at the timer's first tick.
        ASSERT_TRUE(WaitFor([&] { return !form1->Commands.Busy(); }));
    }
    void TearDown() override { prompts.expectAllUsed(); }

    // Drags `files` over Panel1 and drops them the way a file manager does.
    Qt::DropAction Drop(const QStringList& files, Qt::DropActions offered) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files) urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), offered, data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(form1->Panel1, &enter);
        QDropEvent drop(QPointF(5, 5), offered, data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(form1->Panel1, &drop);
        Qt::DropAction action = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        delete data;
        return action;
    }

    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButton button) {
        QPoint local = form1->Image1->mapFromGlobal(global);
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(form1->Image1, &e);
    }

    ScriptedPrompts prompts;
    MemoryPlacementStorage storage;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm7> form7;
};

TEST_F(MainWindowTest, DropWindowLooksAsDesigned) {
    EXPECT_EQ(form1->size(), QSize(33, 33));
    EXPECT_EQ(form1->Panel1->geometry(), QRect(0, 0, 33, 33));
    EXPECT_EQ(form1->Panel1->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(form1->Image1->size(), QSize(32, 32));
    const Qt::WindowFlags flags = form1->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form1->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(form1->isVisible()) << "the program starts hidden in the tray";
    EXPECT_EQ(form1->Timer1->interval(), 50);
    EXPECT_TRUE(form1->Timer1->isSingleShot());

    EXPECT_EQ(form7->windowTitle(), "Dropped File Processing");
    EXPECT_FALSE(form7->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form7->Memo1->size(), QSize(673, 201));
    EXPECT_TRUE(form7->Memo1->isReadOnly());
}

TEST_F(MainWindowTest, MenuItemsInOrderAndSecureModeGreysTheFirstFive) {
    const QList<QAction*> items = form1->PopupMenu1->actions();
    const std::vector<std::pair<QString, QString>> want = {
        {"FileAdministration1", "File Administration"},
        {"ProgramSettings1", "Program Settings"},
        {"ShowDropTarget1", "Show Drop Target"},
        {"HideDropTarget1", "Hide Drop Target"},
        {"SecureProgram1", "Secure Program"},
        {"ReleaseProgram1", "Release Program"},
        {"About1", "About"},
        {"ExitApplication1", "Exit Application"}};
    ASSERT_EQ(items.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items[i]->objectName(), want[i].first);
        EXPECT_EQ(items[i]->text(), want[i].second);
        EXPECT_TRUE(items[i]->isEnabled());
    }
    // The tray icon and the picture open this same menu.
    EXPECT_EQ(form1->acTrayIcon1->Icon()->contextMenu(), form1->PopupMenu1);
    EXPECT_EQ(form1->acTrayIcon1->Icon()->toolTip(), "Quill Mark Encryptor");
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(103, 103));
    QApplication::sendEvent(form1->Image1, &right);
    EXPECT_TRUE(form1->PopupMenu1->isVisible());
    form1->PopupMenu1->hide();

    form1->SetSecureMode(true);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(items[i]->isEnabled(), i >= 5) << i;
    int about = 0;
    form1->On.About = [&] { ++about; };
    form1->About1->trigger();
    EXPECT_EQ(about, 1) << "About works in secure mode";
    form1->SetSecureMode(false);
    for (QAction* a : items) EXPECT_TRUE(a->isEnabled());
}

TEST_F(MainWindowTest, DropOfThreeFilesRunsEachInOrderWithItsOwnLog) {
    TempDir dir;
    form1->State.ENBLOWFISH.Caption = "first phrase";
    form1->State.ENDRDL.Caption = "fourth phrase";
    WriteFile(dir / "old.txt", Pattern(3000));
    ASSERT_EQ(Drop({QString::fromStdString(dir / "old.txt")}, Qt::CopyAction), Qt::CopyAction);
    ASSERT_TRUE(WaitFor([&] { return Exists(dir / "old.txt.lok"); }));
    std::filesystem::rename(dir / "old.txt", dir / "kept.txt");

    WriteFile(dir / "a.txt", "alpha");
    WriteFile(dir / "c", Pattern(100));
    std::vector<QStringList> logs;
    auto hide = form1->Pipeline.OnFileEnd;
    form1->Pipeline.OnFileEnd = [&](const TFileResult& r) {
        EXPECT_TRUE(form7->isVisible());
        logs.push_back(form7->Lines());
        hide(r);
    };
    const QStringList dropped = {QString::fromStdString(dir / "a.txt"),
                                 QString::fromStdString(dir / "old.txt.lok"),
                                 QString::fromStdString(dir / "c")};
    // A move offered by the source becomes a copy: the drop never moves files.
    EXPECT_EQ(Drop(dropped, Qt::MoveAction | Qt::CopyAction), Qt::CopyAction);
    ASSERT_TRUE(WaitFor([&] { return logs.size() == 3 && !form1->Commands.Busy(); }));

    const std::pair<const char*, const char*> ends[] = {
        {"Encryption", "a.txt"}, {"Decryption", "old.txt.lok"}, {"Encryption", "c"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(logs[i].size(), 3);
        EXPECT_EQ(logs[i][0], QString("File Selected For %1").arg(ends[i].first));
        EXPECT_EQ(logs[i][1], dropped[i]);
        EXPECT_EQ(logs[i].back(), QString("%1 Complete.").arg(ends[i].first));
    }
    EXPECT_EQ(
        logs[0],
        (QStringList{
            "File Selected For Encryption", dropped[0], "Preparing file for Encryption",
            "Encryption System 1 Complete.", "Encryption System 2 Not Set. Skipping.",
            "Encryption System 3 Not Set. Skipping.", "Encryption System 4 Complete.",
            "Encrypted file copied to current location :", QString::fromStdString(dir.path() + "/"),
            "Original File NOT Deleted", "Encryption Complete."}));
    EXPECT_EQ(ReadFile(dir / "old.txt"), Pattern(3000));
    EXPECT_TRUE(Exists(dir / "a.txt.lok"));
    EXPECT_TRUE(Exists(dir / "c.lok"));
    EXPECT_FALSE(form7->isVisible());
    EXPECT_TRUE(form1->State.ListBox1.empty());
}

TEST_F(MainWindowTest, DropEffectIsCopyOrLinkNeverMove) {
    TempDir dir;
    WriteFile(dir / "x", "x");
    const QStringList files = {QString::fromStdString(dir / "x")};
    EXPECT_EQ(Drop(files, Qt::MoveAction | Qt::LinkAction), Qt::LinkAction);
    EXPECT_EQ(Drop(files, Qt::MoveAction), Qt::IgnoreAction);
    EXPECT_EQ(Drop({"/"}, Qt::CopyAction), Qt::CopyAction);  // folders are the pipeline's call
    ASSERT_TRUE(WaitFor([&] { return Exists(dir / "x.lok") && !form1->Commands.Busy(); }));
}

TEST_F(MainWindowTest, FailedFileEndsTheDropAndShowsItsError) {
    TempDir dir;
    form1->State.ENDES.Caption = "des";
    WriteFile(dir / "empty.lok", "");
    WriteFile(dir / "next.txt", "never reached");
    prompts.answer(MsgResult::Ok);
    Drop({QString::fromStdString(dir / "empty.lok"), QString::fromStdString(dir / "next.txt")},
         Qt::CopyAction);
    ASSERT_TRUE(WaitFor([&] { return !prompts.calls.empty(); }));
    EXPECT_EQ(prompts.calls[0],
              (PromptCall{PromptCall::Message, "Invalid file format", "Quill Mark Encryptor",
                          MsgIcon::Error, MsgButtons::Ok}));
    EXPECT_FALSE(Exists(dir / "next.txt.lok"));
    EXPECT_FALSE(Exists(dir / "empty"));
    EXPECT_FALSE(form7->isVisible()) << "the progress window cannot be closed by hand";
}

TEST_F(MainWindowTest, CommandsArrivingDuringARunWaitForIt) {
    TempDir dir;
    WriteFile(dir / "slow.txt", Pattern(1000));
    WriteFile(dir / "second.txt", "2");
    std::vector<std::string> order;
    form1->On.About = [&] { order.push_back("about"); };
    bool once = false;
    auto start = form1->Pipeline.OnFileStart;
    form1->Pipeline.OnFileStart = [&](const std::string& path) {
        start(path);
        order.push_back(path.substr(path.rfind('/') + 1));
        if (once) return;
        once = true;
        // While the first file runs: the menu, another drop, a handed-over file.
        form1->About1->trigger();
        Drop({QString::fromStdString(dir / "second.txt")}, Qt::CopyAction);
        QCoreApplication::processEvents();
        form1->HandOverFile(dir / "handed.txt");
        order.push_back("end of first start");
    };
    WriteFile(dir / "handed.txt", "h");
    Drop({QString::fromStdString(dir / "slow.txt")}, Qt::CopyAction);
    ASSERT_TRUE(WaitFor([&] { return order.size() == 5 && !form1->Commands.Busy(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"slow.txt", "end of first start", "about",
                                               "second.txt", "handed.txt"}));
}

TEST_F(MainWindowTest, NothingRunsBeforeTheStartUpSequence) {
    std::vector<std::string> order;
    TForm1 fresh(prompts, storage);
    fresh.SetProgressWindow(form7.get());
    fresh.On.Startup = [&] { order.push_back("start-up"); };
    fresh.On.About = [&] { order.push_back("about"); };
    TempDir dir;
    WriteFile(dir / "early.txt", "e");
    fresh.HandOverFile(dir / "early.txt");
    fresh.About1->trigger();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(Exists(dir / "early.txt.lok"));
    ASSERT_TRUE(WaitFor([&] { return order.size() == 2 && !fresh.Commands.Busy(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"start-up", "about"}));
    EXPECT_TRUE(Exists(dir / "early.txt.lok"));
}

TEST_F(MainWindowTest, HandedOverFileIsRefusedInSecureMode) {
    TempDir dir;
    WriteFile(dir / "h.txt", "h");
    form1->SetSecureMode(true);
    form1->HandOverFile(dir / "h.txt");
    QCoreApplication::processEvents();
    EXPECT_FALSE(Exists(dir / "h.txt.lok"));
    form1->SetSecureMode(false);
    form1->HandOverFile(dir / "h.txt");
    ASSERT_TRUE(WaitFor([&] { return Exists(dir / "h.txt.lok"); }));
}

TEST_F(MainWindowTest, WithoutATrayTheDropWindowShowsAtTheEndOfStartUp) {
    ASSERT_FALSE(TacTrayIcon::Available()) << "the offscreen platform has no tray";
    form1->MinimizeToTray();
    EXPECT_TRUE(form1->isVisible()) << "the program would be out of reach";
}

TEST_F(MainWindowTest, HideThenShowRestoresThePosition) {
    form1->ShowDropTarget1Click();
    ASSERT_TRUE(form1->isVisible());
    form1->move(200, 150);
    form1->HideDropTarget1Click();
    EXPECT_FALSE(form1->isVisible());
    EXPECT_EQ(storage.NormPos(), "200,150,233,183");
    form1->move(0, 0);
    form1->ShowDropTarget1Click();
    EXPECT_TRUE(form1->isVisible());
    EXPECT_EQ(form1->pos(), QPoint(200, 150));
}

TEST_F(MainWindowTest, FirstShowIsCentredWithoutSavedPosition) {
    form1->ShowDropTarget1Click();
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((form1->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(storage.values.size(), 0u) << "showing alone saves nothing";
    // The program's end saves where it stands.
    form1->JvFormPlacement1->SaveAtEnd();
    EXPECT_EQ(storage.values["Software\\Quillmark\\TForm1|Visible"], "1");
    EXPECT_EQ(storage.values["Software\\Quillmark\\TForm1|ShowCmd"], "1");
    EXPECT_FALSE(storage.NormPos().empty());
}

TEST_F(MainWindowTest, DraggingSavesThePositionTheNextShowRestores) {
    form1->ShowDropTarget1Click();
    form1->move(100, 100);
    const QPoint grab = form1->Image1->mapToGlobal(QPoint(10, 10));
    Mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    Mouse(QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
    Mouse(QEvent::MouseMove, grab + QPoint(60, 45), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, grab + QPoint(60, 45), Qt::LeftButton);
    EXPECT_EQ(form1->pos(), QPoint(160, 145));
    EXPECT_EQ(storage.NormPos(), "160,145,193,178");

    // The next run of the program shows it there too.
    form1.reset();
    form1 = std::make_unique<TForm1>(prompts, storage);
    form1->SetProgressWindow(form7.get());
    form1->ShowDropTarget1Click();
    EXPECT_EQ(form1->pos(), QPoint(160, 145));
}

}  // namespace
