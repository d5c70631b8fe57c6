// The drop window, its menu and the progress window, offscreen.

#include "app/ui/drop_target_window.h"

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
#include <functional>

#include "app/drop_report.h"
#include "app/ui/program_core.h"
#include "app/ui/progress_window.h"
#include "shell/ui/accessible_roles.h"
#include "shell/ui/drop_area.h"
#include "shell/ui/tray_icon.h"
#include "shell/ui/window_placement_tracker.h"
#include "square_parts.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

// The progress window, telling the test as each file starts and ends.
class WatchedProgress : public ProgressWindow {
public:
    std::function<void(const std::string&)> onStarted;
    std::function<void()> onEnded;
    void fileStarted(const std::string& path) override {
        ProgressWindow::fileStarted(path);
        if (onStarted) onStarted(path);
    }
    void fileEnded(const FileResult& result) override {
        if (onEnded) onEnded();
        ProgressWindow::fileEnded(result);
    }
};

// What another program's drag brings: the uri-list's bytes as it sent them
// (QMimeData::setData would parse and re-encode them).
class ForeignDragData : public QMimeData {
public:
    explicit ForeignDragData(QByteArray list) : list_(std::move(list)) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        return type == QLatin1String("text/uri-list") ? QVariant(list_) : QVariant();
    }

private:
    QByteArray list_;
};

// A drag whose source is gone by the time it is let go: it offers files
// while it moves, and nothing once dropped.
class VanishingDragData : public ForeignDragData {
public:
    using ForeignDragData::ForeignDragData;
    bool gone = false;

protected:
    QVariant retrieveData(const QString& type, QMetaType meta) const override {
        return gone ? QVariant() : ForeignDragData::retrieveData(type, meta);
    }
};

// Prompts that let a test act while the folder prompt is open, which is
// while the worker waits for the answer in the middle of a file.
class FolderHookedPrompts : public ScriptedPrompts {
public:
    std::function<void()> onFolder;
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& preselect) override {
        if (auto hook = std::exchange(onFolder, nullptr)) hook();
        return ScriptedPrompts::selectFolder(title, preselect);
    }
};

class DropTargetWindowTest : public UiTest {
  protected:
    void SetUp() override {
        installAccessibleRoles();  // as the program does first
        core = std::make_unique<ProgramCore>(prompts);
        // The end of the program must not end every later test's dialogs.
        core->endEventLoop = [] {};
        window = std::make_unique<DropTargetWindow>(*core, storage);
        progress = std::make_unique<WatchedProgress>();
        core->setProgressWindow(progress.get());
        // Without any passphrase a drop is refused; tests that do not care
        // which systems run get one.
        core->state().settings.passphrases[3] = "fixture phrase";
        // The desktop's notifications, as the tray icon would send them.
        core->notify = [this](const DropReport& r) {
            notices.push_back(r);
            return notificationsShow;
        };
        // Start-up (nothing to do here) runs at the timer's first tick.
        ASSERT_TRUE(waitFor([&] { return core->started(); }));
    }
    void TearDown() override {
        prompts.expectAllUsed();
        window.reset();
        core.reset();
    }

    // What a file manager does while dragging over the square, and leaving it.
    void dragOver(const QStringList& files, bool leave) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files) urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &enter);
        if (!leave) return;
        QDragLeaveEvent gone;
        QApplication::sendEvent(panel(), &gone);
    }
    QWidget* panel() const { return squarePanel(*window); }
    QLabel* picture() const { return squarePicture(*window); }
    QMenu* menu() const { return trayMenu(*window); }
    QColor squareColour() const { return panel()->palette().color(QPalette::Window); }
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(picture(), &press);
    }

    // Drags `files` over the red square and drops them the way a file manager does.
    Qt::DropAction drop(const QStringList& files, Qt::DropActions offered) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files) urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        return deliver(data, offered);
    }
    // Drops a text/uri-list of exactly these bytes.
    Qt::DropAction dropUriList(const QByteArray& list) {
        return deliver(new ForeignDragData(list), Qt::CopyAction);
    }
    Qt::DropAction deliver(QMimeData* data, Qt::DropActions offered) {
        QDragEnterEvent enter(QPoint(5, 5), offered, data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(panel(), &enter);
        QDropEvent drop(QPointF(5, 5), offered, data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(panel(), &drop);
        Qt::DropAction action = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        delete data;
        return action;
    }

    void mouse(QEvent::Type type, QPoint global, Qt::MouseButton button) {
        QPoint local = picture()->mapFromGlobal(global);
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(picture(), &e);
    }

    FolderHookedPrompts prompts;
    MemoryPlacementStorage storage;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<DropTargetWindow> window;
    std::unique_ptr<WatchedProgress> progress;
    std::vector<DropReport> notices;
    bool notificationsShow = true;
};

TEST_F(DropTargetWindowTest, DropWindowLooksAsDesigned) {
    EXPECT_EQ(window->size(), QSize(33, 33));
    ASSERT_TRUE(panel() && picture());
    EXPECT_EQ(panel()->geometry(), QRect(0, 0, 33, 33));
    EXPECT_EQ(panel()->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(picture()->size(), QSize(32, 32));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window->isVisible()) << "the program starts hidden in the tray";
    EXPECT_EQ(core->startupTimer()->interval(), 50);
    EXPECT_TRUE(core->startupTimer()->isSingleShot());

    EXPECT_EQ(progress->windowTitle(), "Dropped File Processing");
    EXPECT_FALSE(progress->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(progress->logView()->size(), QSize(673, 201));
    EXPECT_TRUE(progress->logView()->isReadOnly());
}

TEST_F(DropTargetWindowTest, MenuItemsInOrderInFourGroups) {
    ASSERT_NE(menu(), nullptr);
    QList<QAction*> items = menu()->actions();
    QStringList separators;
    for (QAction* a : items) separators << (a->isSeparator() ? "-" : "item");
    EXPECT_EQ(separators, (QStringList{"item", "item", "-", "item", "item", "-", "item", "item",
                                       "-", "item", "item"}));
    items.removeIf([](QAction* a) { return a->isSeparator(); });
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
    }
    // The tray icon and the picture open this same menu.
    auto* tray = window->findChild<TrayIcon*>();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->systemTrayIcon()->toolTip(), "Quillmark");
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(103, 103));
    QApplication::sendEvent(picture(), &right);
    EXPECT_TRUE(menu()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), menu());
    menu()->hide();
}

TEST_F(DropTargetWindowTest, OnlyItemsThatWouldChangeSomethingAreEnabled) {
    auto enabled = [&] {
        window->updateMenu();
        std::string on;
        for (const char* caption :
             {"File Administration", "Program Settings", "Show Drop Target", "Hide Drop Target",
              "Secure Program", "Release Program", "About", "Exit Application"}) {
            QAction* a = menuItem(*window, caption);
            on += !a ? '?' : a->isEnabled() ? '1' : '0';
        }
        return on;
    };
    // Hidden, no master password: nothing to secure, nothing to release.
    EXPECT_EQ(enabled(), "11100011");
    window->showDropTarget();
    EXPECT_EQ(enabled(), "11010011");
    core->state().settings.passwordSet = true;
    core->state().settings.masterPasswordHash = "$argon2id$v=19$m=65536,t=2,p=1$x$y";
    EXPECT_EQ(enabled(), "11011011");
    core->setSecureMode(true);
    EXPECT_EQ(enabled(), "00000111") << "the first five grey, Release Program offered";
    core->setSecureMode(false);
    window->hideDropTarget();
    EXPECT_EQ(enabled(), "11101011");

    // A disabled item does nothing, whatever reaches it.
    int released = 0;
    window->handlers().releaseProgram = [&] { ++released; };
    menuItem(*window, "Release Program")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(released, 0);
    int about = 0;
    window->handlers().about = [&] { ++about; };
    core->setSecureMode(true);
    menuItem(*window, "About")->trigger();
    menuItem(*window, "Release Program")->trigger();
    ASSERT_TRUE(waitFor([&] { return about == 1 && released == 1; }));
}

TEST_F(DropTargetWindowTest, DropOfThreeFilesRunsEachInOrderWithItsOwnLog) {
    TempDir dir;
    core->state().settings.passphrases[0] = "first phrase";
    core->state().settings.passphrases[3] = "fourth phrase";
    writeFile(dir / "old.txt", bytePattern(3000));
    ASSERT_EQ(drop({QString::fromStdString(dir / "old.txt")}, Qt::CopyAction), Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return pathExists(dir / "old.txt.lok") && !core->busy(); }));
    std::filesystem::rename(dir / "old.txt", dir / "kept.txt");

    writeFile(dir / "a.txt", "alpha");
    writeFile(dir / "c", bytePattern(100));
    std::vector<QStringList> logs;
    progress->onEnded = [&] {
        EXPECT_TRUE(progress->isVisible());
        logs.push_back(progress->lines());
    };
    const QStringList dropped = {QString::fromStdString(dir / "a.txt"),
                                 QString::fromStdString(dir / "old.txt.lok"),
                                 QString::fromStdString(dir / "c")};
    // A move offered by the source becomes a copy: the drop never moves files.
    EXPECT_EQ(drop(dropped, Qt::MoveAction | Qt::CopyAction), Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return logs.size() == 3 && !core->busy(); }));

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
    EXPECT_EQ(readFile(dir / "old.txt"), bytePattern(3000));
    EXPECT_TRUE(pathExists(dir / "a.txt.lok"));
    EXPECT_TRUE(pathExists(dir / "c.lok"));
    EXPECT_FALSE(progress->isVisible());
}

// A name is bytes: one that is not UTF-8 (0xFF, and a newline) is processed
// under its own name, never under the U+FFFD spelling a conversion to text
// gives, which here names another file.
TEST_F(DropTargetWindowTest, ADroppedNameThatIsNotUtf8IsTheFilesOwnBytes) {
    TempDir dir;
    const std::string name = "n\xff\nl.txt", lookalike = "n\xef\xbf\xbd\nl.txt";
    writeFile(dir / name, "its own bytes");
    writeFile(dir / lookalike, "another file");
    const QByteArray uri = "file://" + QByteArray::fromStdString(dir / name).toPercentEncoding("/");
    ASSERT_EQ(dropUriList(uri + "\r\n"), Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return !notices.empty() && !core->busy(); }));
    EXPECT_EQ(notices[0].summary, "1 file encrypted");
    EXPECT_TRUE(pathExists(dir / (name + ".lok")));
    EXPECT_FALSE(pathExists(dir / (lookalike + ".lok")));
}

TEST(DropAreaFiles, AreTheBytesTheUriListNamesInItsOrder) {
    struct Case {
        QByteArray list;
        std::vector<std::string> files;
    };
    const std::vector<Case> cases = {
        {"file:///t/n%FF%0Al.txt\r\n", {"/t/n\xff\nl.txt"}},
        {"file:///t/r\xffw", {"/t/r\xffw"}},  // a byte the source left unescaped
        {"file:///t/link/../doc\r\n", {"/t/link/../doc"}},  // ".." is the kernel's to resolve
        {"file:/t/short\r\n", {"/t/short"}},  // no authority, as some sources write it
        {"# a comment\r\nfile://localhost/b%20c\nhttps://host/d\r\nfile://server/e\r\n\r\n"
         "file:///%C3%BC",
         {"/b c", "/\xc3\xbc"}},
        {QByteArray("file:///n\r\n\0", 12), {"/n"}},  // ended with a NUL, as Qt 3 did
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        const ForeignDragData data(c.list);
        EXPECT_EQ(DropArea::filesOf(&data), c.files);
    }
    // A list Qt holds as URLs (a drag from this process) keeps its bytes too.
    QMimeData urls;
    urls.setUrls({QUrl::fromEncoded("file:///t/%FF"), QUrl::fromEncoded("file:///t/x")});
    EXPECT_EQ(DropArea::filesOf(&urls), (std::vector<std::string>{"/t/\xff", "/t/x"}));
}

TEST_F(DropTargetWindowTest, DropEffectIsCopyOrLinkNeverMove) {
    TempDir dir;
    writeFile(dir / "x", "x");
    const QStringList files = {QString::fromStdString(dir / "x")};
    EXPECT_EQ(drop(files, Qt::MoveAction | Qt::LinkAction), Qt::LinkAction);
    EXPECT_EQ(drop(files, Qt::MoveAction), Qt::IgnoreAction);
    EXPECT_EQ(drop({"/"}, Qt::CopyAction), Qt::CopyAction);  // folders are the pipeline's call
    ASSERT_TRUE(waitFor([&] { return pathExists(dir / "x.lok") && !core->busy(); }));
}

TEST_F(DropTargetWindowTest, FailedFileEndsTheDropAndSaysWhyAndWhatWasSkipped) {
    TempDir dir;
    core->state().settings.passphrases[1] = "des";
    writeFile(dir / "first.txt", "done before");
    writeFile(dir / "empty.lok", "");
    writeFile(dir / "next.txt", "never reached");
    prompts.answer(MsgResult::Ok);
    drop({QString::fromStdString(dir / "first.txt"), QString::fromStdString(dir / "empty.lok"),
          QString::fromStdString(dir / "next.txt")},
         Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return !prompts.calls.empty(); }));
    EXPECT_EQ(prompts.calls[0],
              (PromptCall{PromptCall::Message,
                          explainError("Invalid file format", true) +
                              "\n\rThe rest of the drop was skipped (1 file).",
                          "Quillmark", MsgIcon::Error, MsgButtons::Ok}));
    EXPECT_EQ(prompts.calls[0].text.substr(0, 21), "Invalid file format\n\r");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].summary, "Could not decrypt empty.lok");
    EXPECT_EQ(notices[0].body, "1 file encrypted.\nSaved in " + dir.path() + "\n" +
                                   (dir / "empty.lok") +
                                   ": Invalid file format\nThe rest of the drop was skipped (1 "
                                   "file).");
    EXPECT_TRUE(notices[0].problem);
    EXPECT_FALSE(pathExists(dir / "next.txt.lok"));
    EXPECT_FALSE(pathExists(dir / "empty"));
    EXPECT_FALSE(progress->isVisible()) << "the progress window cannot be closed by hand";
}

// A .lok file whose record the passphrases do not match: said as such, in
// the message box and the notice, and the file stays out of the trash.
TEST_F(DropTargetWindowTest, AFileThatDoesNotMatchItsRecordIsSaidSoAndKept) {
    TempDir dir;
    core->state().settings.passphrases = {"one", "", "", "four"};
    writeFile(dir / "a.txt", "a secret");
    drop({QString::fromStdString(dir / "a.txt")}, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return notices.size() == 1; }));
    ASSERT_TRUE(pathExists(dir / "a.txt.lok"));
    ::unlink((dir / "a.txt").c_str());

    core->state().settings.passphrases = {"", "", "", "four"};
    core->state().settings.deleteOriginal = true;
    prompts.answer(MsgResult::Ok);
    drop({QString::fromStdString(dir / "a.txt.lok")}, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return !prompts.calls.empty() && notices.size() == 2; }));
    const std::string why =
        "The passphrases do not match the ones this file was encrypted with, or the file was "
        "changed after it was encrypted. It was encrypted with systems 1 and 4.";
    EXPECT_EQ(prompts.calls[0].text, why);
    EXPECT_EQ(prompts.calls[0].icon, MsgIcon::Error);
    EXPECT_EQ(notices[1].summary, "Could not decrypt a.txt.lok");
    EXPECT_EQ(notices[1].body, (dir / "a.txt.lok") + ": " + why);
    EXPECT_TRUE(notices[1].problem);
    EXPECT_TRUE(pathExists(dir / "a.txt.lok"));
    EXPECT_FALSE(pathExists(dir / "a.txt"));
}

// After "Clear All Passphrases" a drop would write the plaintext under .lok.
TEST_F(DropTargetWindowTest, ADropWithNoPassphraseIsRefusedAndSaysWhereToSetOne) {
    TempDir dir;
    core->state().settings.passphrases = {};
    writeFile(dir / "a.txt", "a");
    prompts.answer(MsgResult::Ok);
    drop({QString::fromStdString(dir / "a.txt")}, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return !prompts.calls.empty(); }));
    EXPECT_EQ(prompts.calls[0],
              (PromptCall{PromptCall::Message,
                          "No encryption system has a passphrase, so the file would be written "
                          "as it is. Set at least one passphrase in Encryption Phrases (Program "
                          "Settings).",
                          "Quillmark", MsgIcon::Error, MsgButtons::Ok}));
    EXPECT_EQ(dir.list(), std::vector<std::string>{"a.txt"});
}

TEST_F(DropTargetWindowTest, TheEndOfADropSaysHowManyAndWhereAndWhatWasLeftOut) {
    TempDir dir, sub;
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "b.txt", "b");
    drop({QString::fromStdString(dir / "a.txt"), QString::fromStdString(sub.path()),
          QString::fromStdString(dir / "b.txt")},
         Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return !notices.empty(); }));
    EXPECT_EQ(notices[0].summary, "2 files encrypted");
    EXPECT_EQ(notices[0].body,
              "Saved in " + dir.path() + "\nLeft out, not a regular file: " + sub.path());
    EXPECT_TRUE(notices[0].problem);
    // Its "Details" show the drop's log, both files' lines.
    EXPECT_TRUE(notices[0].hasLog);
    EXPECT_TRUE(progress->dropLog().contains(QString::fromStdString(dir / "a.txt")));
    EXPECT_TRUE(progress->dropLog().contains(QString::fromStdString(dir / "b.txt")));
    EXPECT_TRUE(prompts.calls.empty()) << "the notice says it; no box to answer";

    // Where no notice can show, a drop with something left out says so in a box.
    notificationsShow = false;
    prompts.answer(MsgResult::Ok);
    drop({QString::fromStdString(sub.path())}, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return !prompts.calls.empty(); }));
    EXPECT_EQ(prompts.calls[0],
              (PromptCall{PromptCall::Message,
                          "No file encrypted or decrypted\n\rLeft out, not a regular file: " +
                              sub.path(),
                          "Quillmark", MsgIcon::Warning, MsgButtons::Ok}));
    // ... but a drop that went well needs no answer.
    writeFile(dir / "c.txt", "c");
    drop({QString::fromStdString(dir / "c.txt")}, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return notices.size() == 3 && !core->busy(); }));
    EXPECT_EQ(notices[2].summary, "1 file encrypted");
    EXPECT_EQ(prompts.calls.size(), 1u);
}

TEST_F(DropTargetWindowTest, TheSquareLightsUpUnderADragAndSaysWhyItRefusesOne) {
    TempDir dir;
    writeFile(dir / "a.txt", "a");
    const QStringList files = {QString::fromStdString(dir / "a.txt")};
    EXPECT_EQ(squareColour(), QColor(Qt::red));
    dragOver(files, false);
    const QColor accepting = squareColour();
    EXPECT_NE(accepting, QColor(Qt::red));
    dragOver(files, true);
    EXPECT_EQ(squareColour(), QColor(Qt::red)) << "back once the files have left";

    core->setSecureMode(true);
    dragOver(files, false);
    EXPECT_NE(squareColour(), QColor(Qt::red));
    EXPECT_NE(squareColour(), accepting);
    EXPECT_EQ(drop(files, Qt::CopyAction), Qt::IgnoreAction) << "the source keeps its drag";
    EXPECT_EQ(squareColour(), QColor(Qt::red));
    ASSERT_TRUE(waitFor([&] { return !notices.empty(); }));
    EXPECT_EQ(notices[0].summary, "Files not processed");
    EXPECT_EQ(notices[0].body,
              "Secure mode is on: files are not processed until \"Release Program\" in the "
              "menu.");
    EXPECT_FALSE(pathExists(dir / "a.txt.lok"));
}

TEST_F(DropTargetWindowTest, WhileAFileRunsTheMenuAnswersAndNewFilesWaitTheirTurn) {
    TempDir dir, out;
    for (const char* name : {"first.txt", "second.txt", "handed.txt"}) writeFile(dir / name, name);
    // Each file asks for its folder: the first one's question holds it on
    // the worker, half done, while the program goes on answering.
    core->state().settings.newLocation = true;
    core->state().settings.sameLocation = false;
    std::vector<std::string> order;
    window->handlers().about = [&] { order.push_back("about"); };
    progress->onStarted = [&](const std::string& path) {
        order.push_back(path.substr(path.rfind('/') + 1));
    };
    prompts.onFolder = [&] {
        menuItem(*window, "About")->trigger();
        drop({QString::fromStdString(dir / "second.txt")}, Qt::CopyAction);
        QCoreApplication::processEvents();  // the drop area hands its files on from the loop
        core->handOverFiles({dir / "handed.txt"});
        order.push_back("first still running");
        EXPECT_FALSE(pathExists(out / "first.txt.lok"));
    };
    prompts.chooseFolder(out.path()).chooseFolder(out.path()).chooseFolder(out.path());
    drop({QString::fromStdString(dir / "first.txt")}, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return order.size() == 5 && !core->busy() && notices.size() == 5; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first.txt", "about", "first still running",
                                               "second.txt", "handed.txt"}));
    // Each file that had to wait was said to wait, at once.
    EXPECT_EQ(notices[0].summary, "1 file queued");
    EXPECT_EQ(notices[0].body, "They will be processed when the work before them has finished.");
    EXPECT_FALSE(notices[0].problem);
    EXPECT_EQ(notices[1].summary, "1 file queued");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(notices[i].summary, "1 file encrypted") << i;
    EXPECT_EQ(out.list(), (std::vector<std::string>{"first.txt.lok", "handed.txt.lok",
                                                    "second.txt.lok"}));
}

// Exit Application, or a session's SIGTERM, while a file waits for its
// folder: the end does not wait for the person; the file stops, unwritten.
TEST_F(DropTargetWindowTest, TheEndDuringAFileStopsItAndIsNotHeldByItsQuestion) {
    TempDir dir, out;
    writeFile(dir / "a.txt", bytePattern(1 << 20));
    core->state().settings.newLocation = true;
    core->state().settings.sameLocation = false;
    bool ended = false;
    core->stopHandOver = [&] { ended = true; };
    prompts.onFolder = [&] {
        core->terminate();
        EXPECT_TRUE(ended) << "the open question held the end up";
    };
    prompts.chooseFolder(out.path());
    drop({QString::fromStdString(dir / "a.txt")}, Qt::CopyAction);
    ASSERT_TRUE(waitFor([&] { return ended && !core->runner().running(); }));
    EXPECT_EQ(out.list(), std::vector<std::string>{}) << "no result of a stopped file";
    EXPECT_EQ(dir.list(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(readFile(dir / "a.txt"), bytePattern(1 << 20));
    EXPECT_TRUE(notices.empty()) << "nobody waits for a notice at the end";
}

TEST_F(DropTargetWindowTest, NothingRunsBeforeTheStartUpSequence) {
    std::vector<std::string> order;
    ProgramCore fresh(prompts);
    DropTargetWindow freshWindow(fresh, storage);
    fresh.setProgressWindow(progress.get());
    fresh.state().settings.passphrases[3] = "fixture phrase";
    fresh.notify = [&](const DropReport& r) {
        order.push_back(r.summary);
        return true;
    };
    fresh.startup = [&] { order.push_back("start-up"); };
    freshWindow.handlers().about = [&] { order.push_back("about"); };
    TempDir dir;
    writeFile(dir / "early.txt", "e");
    fresh.handOverFiles({dir / "early.txt"});
    menuItem(freshWindow, "About")->trigger();
    EXPECT_EQ(order, std::vector<std::string>{"1 file queued"});
    EXPECT_FALSE(pathExists(dir / "early.txt.lok"));
    ASSERT_TRUE(waitFor([&] { return order.size() == 4 && !fresh.busy(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"1 file queued", "start-up", "about",
                                               "1 file encrypted"}));
    EXPECT_TRUE(pathExists(dir / "early.txt.lok"));
}

TEST_F(DropTargetWindowTest, HandedOverAndDroppedFilesAreRefusedInSecureMode) {
    TempDir dir;
    const std::pair<std::string, std::function<void(const std::string&)>> ways[] = {
        {"h.txt", [&](const std::string& file) { core->handOverFiles({file}); }},
        {"d.txt",
         [&](const std::string& file) { drop({QString::fromStdString(file)}, Qt::CopyAction); }},
    };
    for (const auto& [name, give] : ways) {
        SCOPED_TRACE(name);
        writeFile(dir / name, "h");
        core->setSecureMode(true);
        notices.clear();
        give(dir / name);
        ASSERT_TRUE(waitFor([&] { return !core->busy(); }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(pathExists(dir / name + ".lok"));
        // Either way the person is told, not stderr alone.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].summary, "Files not processed");
        EXPECT_TRUE(notices[0].problem);
        core->setSecureMode(false);
        give(dir / name);
        ASSERT_TRUE(waitFor([&] { return pathExists(dir / name + ".lok") && !core->busy(); }));
    }
}

TEST_F(DropTargetWindowTest, ADropWhoseFilesCannotBeReadIsSaidNotLost) {
    TempDir dir;
    writeFile(dir / "v.txt", "v");
    auto* data = new VanishingDragData("file://" + QByteArray::fromStdString(dir / "v.txt") + "\r\n");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel(), &enter);
    ASSERT_TRUE(enter.isAccepted()) << "it carried a file as it came in";
    data->gone = true;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel(), &drop);
    delete data;
    EXPECT_FALSE(drop.isAccepted()) << "the source is told nothing was taken";
    ASSERT_TRUE(waitFor([&] { return !notices.empty(); }));
    EXPECT_EQ(notices[0].summary, "Files not processed");
    EXPECT_EQ(notices[0].body,
              "The dropped files could not be read from the program they were dragged from. "
              "Drag them again.");
    EXPECT_TRUE(notices[0].problem);
    EXPECT_FALSE(pathExists(dir / "v.txt.lok"));
}

TEST_F(DropTargetWindowTest, WithoutATrayTheDropWindowShowsAtTheEndOfStartUp) {
    ASSERT_FALSE(TrayIcon::isAvailable()) << "the offscreen platform has no tray";
    window->minimizeToTray();
    EXPECT_TRUE(window->isVisible()) << "the program would be out of reach";
}

TEST_F(DropTargetWindowTest, HideThenShowRestoresThePosition) {
    window->showDropTarget();
    ASSERT_TRUE(window->isVisible());
    window->move(200, 150);
    window->hideDropTarget();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storage.normPos(), "200,150,233,183");
    window->move(0, 0);
    window->showDropTarget();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(200, 150));
}

// Saved while on a monitor that is gone since: the next start brings the
// square onto the nearest screen, whole.
TEST_F(DropTargetWindowTest, ASquareSavedOffEveryScreenComesBackOntoOne) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->showDropTarget();
    window->move(screen.right() + 500, screen.top() + 40);
    window->hideDropTarget();
    ASSERT_FALSE(storage.normPos().empty());

    DropTargetWindow next(*core, storage);
    next.showDropTarget();
    EXPECT_TRUE(screen.contains(next.frameGeometry())) << next.frameGeometry().x();
    EXPECT_EQ(next.frameGeometry().right(), screen.right());
    EXPECT_EQ(next.y(), screen.top() + 40);
}

// Where the compositor alone stacks windows (Wayland), showing the square
// says once a run that it may be covered, and how to bring it forward.
TEST_F(DropTargetWindowTest, WhereTheSquareCannotStayOnTopItSaysSoOnce) {
    window->showDropTarget();
    window->hideDropTarget();
    EXPECT_TRUE(notices.empty()) << "it stays on top here";
    window->setCanStayOnTop(false);
    window->showDropTarget();
    window->hideDropTarget();
    window->showDropTarget();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].summary, "The drop target may be covered");
    EXPECT_NE(notices[0].body.find("Show Drop Target"), std::string::npos);
    EXPECT_FALSE(notices[0].problem);
}

TEST_F(DropTargetWindowTest, FirstShowIsCentredWithoutSavedPosition) {
    window->showDropTarget();
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(storage.values.size(), 0u) << "showing alone saves nothing";
    // The program's end saves where it stands.
    window->savePlacementAtEnd();
    EXPECT_EQ(storage.values["Software\\Quillmark\\TForm1|Visible"], "1");
    EXPECT_EQ(storage.values["Software\\Quillmark\\TForm1|ShowCmd"], "1");
    EXPECT_FALSE(storage.normPos().empty());
}

TEST_F(DropTargetWindowTest, AClickOrATapIsNoMove) {
    window->showDropTarget();
    window->move(100, 100);
    const QPoint grab = picture()->mapToGlobal(QPoint(10, 10));
    // Released at once, or moved less than the drag distance with the button held.
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grab, Qt::LeftButton);
    QMouseEvent hover(QEvent::MouseMove, QPointF(20, 20), QPointF(grab + QPoint(40, 40)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture(), &hover);
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPoint(2, 1), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grab + QPoint(2, 1), Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    EXPECT_TRUE(storage.normPos().empty());
}

TEST_F(DropTargetWindowTest, EveryEndOfTheProgramSavesWhereTheSquareWasLeft) {
    window->showDropTarget();
    window->move(100, 100);
    const QPoint grab = picture()->mapToGlobal(QPoint(10, 10));
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grab + QPoint(30, 20), Qt::LeftButton);
    ASSERT_EQ(storage.normPos(), "130,120,163,153");
    // Moved again since (as the window manager moves it, unseen), then the end.
    window->move(300, 200);
    window->savePlacementAtEnd();
    EXPECT_EQ(storage.normPos(), "300,200,333,233");
}

TEST_F(DropTargetWindowTest, TheKeyboardMovesTheSquareAndOpensItsMenu) {
    window->showDropTarget();
    window->move(100, 100);
    ASSERT_EQ(picture()->focusPolicy(), Qt::StrongFocus);
    ASSERT_TRUE(waitFor([&] { return picture()->hasFocus(); }))
        << "Show Drop Target gives it the keyboard";
    EXPECT_EQ(squareColour(), QColor(Qt::red)) << "no focus mark before a key";
    key(Qt::Key_Right);
    EXPECT_NE(squareColour(), QColor(Qt::red)) << "the keyboard's focus shows";
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(window->pos(), QPoint(101, 110));
    ASSERT_TRUE(waitFor([&] { return storage.normPos() == "101,110,134,143"; }, 3000))
        << "saved once it stands still";
    key(Qt::Key_Menu);
    EXPECT_TRUE(menu()->isVisible());
    menu()->hide();
    key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menu()->isVisible());
    menu()->hide();
}

TEST_F(DropTargetWindowTest, DraggingSavesThePositionTheNextShowRestores) {
    window->showDropTarget();
    window->move(100, 100);
    const QPoint grab = picture()->mapToGlobal(QPoint(10, 10));
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPoint(60, 45), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, grab + QPoint(60, 45), Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(160, 145));
    EXPECT_EQ(storage.normPos(), "160,145,193,178");

    // The next run of the program shows it there too.
    window.reset();
    window = std::make_unique<DropTargetWindow>(*core, storage);
    window->showDropTarget();
    EXPECT_EQ(window->pos(), QPoint(160, 145));
}

}  // namespace
