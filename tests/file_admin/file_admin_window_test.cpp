// The File Administration window under the offscreen platform, driven
// through its widgets as a person would.

#include "app/ui/file_admin_window.h"

#include <sys/xattr.h>

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "file_admin_fixture.h"
#include "shell/window_placement.h"

using namespace qm;

namespace {

// Creates the one QApplication that every test in this program shares; widgets cannot be built
// before it exists, so it is registered as a global environment that gtest sets up before the
// first test and tears down after the last.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Fills in the offscreen platform only when none is set, so a run that names a platform in
        // its environment keeps it, and without one the tests need no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and the argv array for its whole life, so both are
        // static rather than locals that would vanish when SetUp returns.
        static int argc = 1;
        static char name[] = "file_admin_window_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};
// Registering during static initialisation puts the environment in place before the tests run;
// gtest owns the object from here on.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The list's item texts in row order, for comparing with an expected Lines value.
Lines items(QListWidget* list) {
    Lines names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    return names;
}

// Splitting an empty log gives one empty string, so that case becomes no lines at all; a log
// holding "a\nb" gives {"a", "b"}.
Lines shownLines(QPlainTextEdit* view) {
    Lines lines;
    for (const QString& l : view->toPlainText().split('\n')) lines.push_back(l.toStdString());
    if (lines == Lines{""}) lines.clear();
    return lines;
}

// Needs exactly one item whose whole text equals the name, so a missing or repeated name fails the
// assertion and shows the name.
void select(QListWidget* list, const std::string& name) {
    const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    found.first()->setSelected(true);
}

class FileAdminWindowTest : public FileAdminTest {
protected:
    // Every test starts with the window on the fixture's temporary folder; tests that add files
    // afterwards call refresh or choose a folder before the lists show them.
    FileAdminWindowTest() { window.setFolder(dir.path()); }

    // Whether the controls were usable when the folder prompt came up.
    void watchControlsDuringRun() {
        // Each folder prompt appends six flags (drives, folders, both lists and both action
        // buttons) to actionEnabled and one to finishedEnabled, so a run with two prompts leaves
        // twelve and two entries.
        prompts.onFolder = [this] {
            for (QWidget* w : std::initializer_list<QWidget*>{ui.drives, ui.folders, ui.plainFiles,
                                                              ui.lokFiles, ui.encryptButton,
                                                              ui.decryptButton})
                actionEnabled.push_back(w->isEnabled());
            finishedEnabled.push_back(ui.finishedButton->isEnabled());
        };
    }

    // Declared before ui, so the window is fully built when ui binds to its widgets; swapping the
    // two members would bind the reference to an object not yet constructed.
    FileAdminWindow window{jobs, prompts};
    const FileAdminWindow::Widgets& ui = window.widgets();
    // Filled only by the prompt hook that watchControlsDuringRun installs; both stay empty in
    // tests that never call it.
    std::vector<bool> actionEnabled, finishedEnabled;
};

TEST_F(FileAdminWindowTest, ResizableWithTheFirstSizeAsItsSmallest) {
    EXPECT_EQ(window.windowTitle(), "File Administration");
    EXPECT_EQ(window.minimumSize(), QSize(665, 433));
    EXPECT_GT(window.maximumSize().width(), 665);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    const std::vector<std::pair<QWidget*, const char*>> texts = {
        {ui.driveLabel, "Dri&ve Selection"},     {ui.folderLabel, "D&irectory Selection"},
        {ui.plainLabel, "&Unencrypted Files"},   {ui.lokLabel, "E&ncrypted Files"},
        {ui.encryptButton, "&Encrypt Selected"}, {ui.decryptButton, "&Decrypt Selected"},
        {ui.finishedButton, "&Finished"},
    };
    // Each entry is checked as a label or as a button, whichever it casts to; the & in each text
    // marks the letter that Alt reaches it by.
    for (const auto& [widget, text] : texts) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), text);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), text);
        }
    }
    // A screen reader names the views by their labels' words (item views
    // take no name from a buddy label).
    const std::vector<std::pair<QWidget*, const char*>> names = {
        {ui.drives, "Drive Selection"},     {ui.folders, "Directory Selection"},
        {ui.plainFiles, "Unencrypted Files"}, {ui.lokFiles, "Encrypted Files"}, {ui.log, "Log"},
    };
    // The expected names are the label texts without their & marks.
    for (const auto& [widget, name] : names) EXPECT_EQ(widget->accessibleName(), name);
    EXPECT_FALSE(ui.encryptButton->icon().isNull());
    EXPECT_FALSE(ui.decryptButton->icon().isNull());
    EXPECT_EQ(ui.decryptButton->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(ui.plainFiles->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(ui.lokFiles->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(ui.log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(ui.log->isReadOnly());

    // At its smallest: everything in view, in its old arrangement, and a
    // folder tree that shows more than five rows.
    window.resize(window.minimumSize());
    // Shown and given a pass of the event loop so the layout has placed every child before any
    // geometry is read.
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(665, 433));
    // Each widget's rectangle, in the window's own coordinates, must lie wholly inside the window
    // at its minimum size.
    for (QWidget* w : {static_cast<QWidget*>(ui.drives), static_cast<QWidget*>(ui.folders),
                       static_cast<QWidget*>(ui.plainFiles), static_cast<QWidget*>(ui.lokFiles),
                       static_cast<QWidget*>(ui.log), static_cast<QWidget*>(ui.finishedButton),
                       static_cast<QWidget*>(ui.encryptButton),
                       static_cast<QWidget*>(ui.decryptButton)})
        EXPECT_TRUE(window.rect().contains(w->geometry())) << w->metaObject()->className();
    EXPECT_LT(ui.drives->y(), ui.folders->y());
    EXPECT_LE(ui.folders->geometry().bottom(), ui.plainFiles->y());
    EXPECT_LT(ui.plainFiles->geometry().right(), ui.log->x());
    EXPECT_LT(ui.log->geometry().right(), ui.lokFiles->x());
    EXPECT_LT(ui.encryptButton->geometry().bottom(), ui.log->y());
    EXPECT_LT(ui.log->geometry().bottom(), ui.finishedButton->y());
    const int row = ui.folders->fontMetrics().height();
    // More than five and a half rows: with a row height of 16 pixels, 5 * 16 + 8 = 88, so the
    // viewport must be taller than 88 pixels.
    EXPECT_GT(ui.folders->viewport()->height(), 5 * row + row / 2);

    // Larger: the tree, the lists and the log take the room.
    const QSize tree = ui.folders->size(), list = ui.plainFiles->size(), log = ui.log->size();
    window.resize(1000, 700);
    QApplication::processEvents();
    // Compared with the sizes taken at the minimum, each measured view grows in height, and the
    // tree and the plain list in width too.
    EXPECT_GT(ui.folders->height(), tree.height());
    EXPECT_GT(ui.folders->width(), tree.width());
    EXPECT_GT(ui.plainFiles->height(), list.height());
    EXPECT_GT(ui.plainFiles->width(), list.width());
    EXPECT_GT(ui.log->height(), log.height());
    window.hide();
}

TEST_F(FileAdminWindowTest, ListsFollowTheChosenFolder) {
    makeMixedFolder(dir);
    ::mkdir((dir / ".git").c_str(), 0700);
    // Files made after the constructor's setFolder appear only once refresh re-reads the folder.
    window.logic().refresh();
    // Only a name ending in .lok, in any case, goes to the encrypted list: "a.lokx" and
    // "notes.lok.txt" stay plain, and each list comes out in case-insensitive name order.
    EXPECT_EQ(items(ui.plainFiles), (Lines{"a.lokx", "b.txt", "link.txt", "noext", "notes.lok.txt"}));
    EXPECT_EQ(items(ui.lokFiles), (Lines{"a.Lok", "REPORT.LOK", "Zeta.lok"}));
    EXPECT_EQ(ui.drives->itemText(0), "/");

    // Choosing a folder in the tree re-reads the lists.
    writeFile(dir / "sub/inner.lok", "i");
    // folderIndex maps a path to its row in the tree's model; an invalid index means the tree does
    // not offer that folder.
    const QModelIndex sub = window.folderIndex(dir / "sub");
    ASSERT_TRUE(sub.isValid());
    EXPECT_EQ(sub.data().toString(), "sub");
    // Hidden folders are not offered.
    EXPECT_FALSE(window.folderIndex(dir / ".git").isValid());
    // Setting the current index alone moves the logic's folder and relists both views, as a click
    // in the tree would.
    ui.folders->setCurrentIndex(sub);
    EXPECT_EQ(window.logic().folder(), dir / "sub");
    EXPECT_EQ(items(ui.plainFiles), Lines{});
    EXPECT_EQ(items(ui.lokFiles), Lines{"inner.lok"});
}

TEST_F(FileAdminWindowTest, EncryptSelectedWritesBesideItAndRelists) {
    // Only systems 1 and 4 get a passphrase, so the log reports systems 2 and 3 as skipped.
    setPhrases("one", "", "", "four");
    writeFile(dir / "a.txt", bytePattern(100));
    writeFile(dir / "a.txt.lok", "stale");
    window.logic().refresh();

    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    Lines shown = shownLines(ui.log);
    // The stale result goes to the trash before the new one takes its name.
    ASSERT_EQ(shown.size(), 12u);
    // The trash line carries a path that varies, so it is checked by its prefix alone and then
    // removed; the other eleven lines are compared exactly.
    EXPECT_EQ(shown[7].rfind("Existing file moved to the trash : ", 0), 0u) << shown[7];
    shown.erase(shown.begin() + 7);
    EXPECT_EQ(shown,
              (Lines{"File Selected For Encryption", dir / "a.txt", "Preparing file for encryption",
                     "Encryption System 1 Complete.", "Encryption System 2 Not Set. Skipping.",
                     "Encryption System 3 Not Set. Skipping.", "Encryption System 4 Complete.",
                     "Encrypted file copied to current location :", dir.path() + "/",
                     "Original File NOT Deleted", "Encryption Complete."}));
    EXPECT_EQ(readFile(dir / "a.txt.lok").size(), 112u);  // 100 -> 104 -> 112
    EXPECT_EQ(items(ui.plainFiles), Lines{"a.txt"});
    EXPECT_EQ(items(ui.lokFiles), Lines{"a.txt.lok"});
    // With the result written beside its input, the run asks the user nothing.
    EXPECT_TRUE(prompts.calls.empty());

    // The same file encrypted again with deletion on: the input leaves the plain list, and the
    // encrypted list still holds a single a.txt.lok.
    settings.deleteOriginal = true;
    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    EXPECT_EQ(items(ui.plainFiles), Lines{});
    EXPECT_EQ(items(ui.lokFiles), Lines{"a.txt.lok"});
    shown = shownLines(ui.log);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Original File Deleted"), shown.end());
}

TEST_F(FileAdminWindowTest, DecryptIntoANewLocationWithTheControlsOffMeanwhile) {
    const std::string plain = bytePattern(1000);
    writeFile(dir / "a.txt", plain);
    // Systems 2 and 3 only; the same phrases serve the encryption here and the decryption later.
    setPhrases("", "two", "three", "");
    settings.sameLocation = false;
    settings.newLocation = true;
    watchControlsDuringRun();
    // Two folder answers queued in order: out for the encryption's output, then out/new for the
    // decryption's.
    prompts.chooseFolder(out.path()).chooseFolder(out / "new");
    window.logic().refresh();
    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    // The encrypted file landed in out, not beside its input; it is moved back into dir and the
    // plain copy removed, so dir holds only a.txt.lok to decrypt.
    ASSERT_TRUE(pathExists(out / "a.txt.lok"));
    ::rename((out / "a.txt.lok").c_str(), (dir / "a.txt.lok").c_str());
    ::unlink((dir / "a.txt").c_str());
    window.logic().refresh();

    // Selecting a .lok file fills the record label under its list; the text names the systems the
    // file used, here 2 and 3.
    select(ui.lokFiles, "a.txt.lok");
    // The selected file's record, under its list.
    EXPECT_TRUE(ui.lokRecord->isVisibleTo(&window));
    EXPECT_EQ(ui.lokRecord->text().toStdString(),
              "Record kept: decrypting checks the passphrases and the file. It was encrypted with "
              "systems 2 and 3.");
    // One an earlier installation wrote: no record to show.
    ASSERT_EQ(::removexattr((dir / "a.txt.lok").c_str(), "user.quillmark.record"), 0);
    // The record is kept in the file's user.quillmark.record extended attribute; with that
    // removed, the re-read list's selection reports that no record is kept.
    window.logic().refresh();
    select(ui.lokFiles, "a.txt.lok");
    EXPECT_EQ(ui.lokRecord->text().toStdString(),
              "No record: a wrong passphrase may not be told when this file is decrypted.");
    ui.decryptButton->click();
    // The output takes the input's name without .lok and goes into the second folder chosen.
    EXPECT_EQ(readFile(out / "new/a.txt"), plain);
    EXPECT_EQ(shownLines(ui.log),
              (Lines{"File Selected For Decryption", dir / "a.txt.lok", "Preparing file for Decryption",
                     "Decryption System 1 Not Set. Skipping.", "Decryption System 2 Complete.",
                     "Decryption System 3 Complete.", "Decryption System 4 Not Set. Skipping.",
                     "Decrypted file copied to new location :", out / "new",
                     "Original File NOT Deleted", "Decryption Complete."}));
    const auto folders = prompts.callsOf(PromptCall::Folder);
    ASSERT_EQ(folders.size(), 2u);
    // The title checked is the second prompt's; the first prompt opened at dir, the input's own
    // folder, and the second at the folder chosen before.
    EXPECT_EQ(folders[1].title, "Please select the folder you wish to save your encrypted file in.");
    EXPECT_EQ(folders[0].text, dir.path()) << "the first prompt opens at the file's folder";
    EXPECT_EQ(folders[1].text, out.path());  // the earlier choice is preselected

    // Two prompts times six controls: every action control was off both times a folder prompt was
    // open, while Finished stayed usable.
    EXPECT_EQ(actionEnabled, std::vector<bool>(12, false));
    EXPECT_EQ(finishedEnabled, (std::vector<bool>{true, true}));
    // Once the run ends, each control is enabled again.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.drives, ui.folders,
                                                      ui.plainFiles, ui.lokFiles, ui.encryptButton,
                                                      ui.decryptButton})
        EXPECT_TRUE(w->isEnabled());
    // Fails if any queued answer was left unused.
    prompts.expectAllUsed();
}

TEST_F(FileAdminWindowTest, CancelledPromptKeepsTheInput) {
    writeFile(dir / "a.txt", "keep me");
    settings.sameLocation = false;
    settings.newLocation = true;
    // Deletion is on, yet the input survives the cancel: cancelling stops before any output is
    // written or any file is removed.
    settings.deleteOriginal = true;
    prompts.cancelFolder();
    window.logic().refresh();
    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    // Only a.txt remains in dir: no .lok and no partial output.
    EXPECT_EQ(dir.list(), Lines{"a.txt"});
    EXPECT_EQ(items(ui.plainFiles), Lines{"a.txt"});
    EXPECT_TRUE(ui.encryptButton->isEnabled());
    // Nothing was written: the log ends with the cancel, not "Complete.".
    EXPECT_EQ(shownLines(ui.log).back(), "Processing cancelled.");
    // end()[-3] is the third line from the end, so exactly one line sits between the cancel notice
    // and "Processing cancelled.".
    EXPECT_EQ(shownLines(ui.log).end()[-3], "The folder selection was cancelled.");
}

TEST_F(FileAdminWindowTest, ButtonsWithoutASelectionSaySo) {
    writeFile(dir / "a.txt", "a");
    window.logic().refresh();
    // The Ok answer is queued for the message box that the click raises, since no file in the
    // plain list is selected after refresh.
    prompts.answer(MsgResult::Ok);
    ui.encryptButton->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    // The message names the list by its label's words.
    EXPECT_EQ(prompts.calls[0].text, "Select a file in \"Unencrypted Files\" first.");
    EXPECT_EQ(dir.list(), Lines{"a.txt"});
}

// Alt+U or Tab onto a list with nothing selected selects its first file, so
// the button acts on the file the focus shows; a click selects what it hits.
TEST_F(FileAdminWindowTest, TheKeyboardOnAListSelectsItsFirstFile) {
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "b.txt.lok", "b");
    window.logic().refresh();
    window.show();
    // Key events go to the active window, so the test waits for activation before sending Alt+U.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ui.decryptButton->setFocus();
    // Alt+U is the mnemonic of "&Unencrypted Files"; it moves focus from the decrypt button to the
    // plain list.
    QTest::keyClick(&window, Qt::Key_U, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), ui.plainFiles);
    // Index 0: the first file, a.txt, became selected when focus arrived.
    EXPECT_EQ(window.logic().plainSelection, 0);
    // Focus given for a Tab selects the encrypted list's first file, b.txt.lok, the same way.
    ui.lokFiles->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(window.logic().lokSelection, 0);
    ui.encryptButton->click();
    // The plain selection outlived the focus moving away: a.txt was encrypted without any prompt.
    EXPECT_EQ(dir.list(), (Lines{"a.txt", "a.txt.lok", "b.txt.lok"}));
    EXPECT_TRUE(prompts.calls.empty()) << "no \"Select a file first\"";
}

TEST_F(FileAdminWindowTest, OpensWhereItWasLeftInTheLastRun) {
    ::mkdir((dir / "sub").c_str(), 0700);
    ::mkdir((dir / "home").c_str(), 0700);
    // HOME points at dir/home, so a window with nothing remembered opens there.
    ScopedEnv home{"HOME", dir / "home"};
    // The placement file is shared by every window below; each one is built after the previous one
    // is destroyed, so it reads what the earlier one left.
    PlacementFile memory(dir / "placement.ini");
    {
        FileAdminWindow first(jobs, prompts, &memory);
        EXPECT_EQ(first.logic().folder(), dir / "home") << "a first run starts at home";
        first.setFolder(dir / "sub");
    }
    {
        FileAdminWindow next(jobs, prompts, &memory);
        EXPECT_EQ(next.logic().folder(), dir / "sub");
        // A folder chosen in the tree is kept too.
        const QModelIndex home = next.folderIndex(dir / "home");
        ASSERT_TRUE(home.isValid());
        next.widgets().folders->setCurrentIndex(home);
    }
    // The folder chosen in the second window's tree is where the third one opens.
    EXPECT_EQ(FileAdminWindow(jobs, prompts, &memory).logic().folder(), dir / "home");
    ::rmdir((dir / "home").c_str());
    // HOME moves to sub once home is removed; the window opens at sub because the remembered
    // folder, home, is gone and it falls back to HOME, not because sub was remembered.
    ScopedEnv elsewhere{"HOME", dir / "sub"};
    EXPECT_EQ(FileAdminWindow(jobs, prompts, &memory).logic().folder(), dir / "sub")
        << "a folder that has gone: home again";
}

// Names are bytes: a folder and a file whose names are not UTF-8 (0xFF, and
// a newline in the file's) are chosen and processed under their own names,
// and the folder is where the next run opens.
TEST_F(FileAdminWindowTest, NamesThatAreNotUtf8AreTheFilesOwnBytes) {
    // The folder and file names hold bytes that are not valid UTF-8, kept exactly in std::string.
    const std::string folder = dir / "d\xff", file = "f\xff\n.txt";
    ::mkdir(folder.c_str(), 0700);
    writeFile(folder + "/" + file, "its own bytes");
    PlacementFile memory(dir / "placement.ini");
    {
        FileAdminWindow shown(jobs, prompts, &memory);
        shown.setFolder(dir.path());
        const auto& w = shown.widgets();
        // After setFolder(dir) the tree's current row is dir; expanding it loads its one child,
        // the folder with the odd name.
        const QModelIndex here = w.folders->currentIndex();
        w.folders->expand(here);
        ASSERT_EQ(w.folders->model()->rowCount(here), 1);
        const QModelIndex row = w.folders->model()->index(0, 0, here);
        EXPECT_EQ(row.data().toString().toStdString(), "d\xef\xbf\xbd") << "shown as it can be";
        w.folders->setCurrentIndex(row);
        // The logic receives the folder's exact bytes, not the text the tree displays.
        EXPECT_EQ(shown.logic().folder(), folder);
        ASSERT_EQ(w.plainFiles->count(), 1);
        w.plainFiles->item(0)->setSelected(true);
        w.encryptButton->click();
        // The output's name is the input's bytes plus ".lok", newline included.
        EXPECT_TRUE(pathExists(folder + "/" + file + ".lok"));
        EXPECT_EQ(w.lokFiles->count(), 1);
    }
    EXPECT_EQ(FileAdminWindow(jobs, prompts, &memory).logic().folder(), folder);
}

// "link/.." is the parent of the link's target: the tree shows the folder
// whose files are listed, not the one the text would give.
TEST_F(FileAdminWindowTest, TheTreeShowsTheFolderTheKernelReachesThroughALink) {
    ::mkdir((dir / "real").c_str(), 0700);
    ::mkdir((dir / "real/sub").c_str(), 0700);
    // link points at real/sub, so the kernel resolves link/.. to real, while trimming the path as
    // text would give dir.
    ASSERT_EQ(::symlink((dir / "real/sub").c_str(), (dir / "link").c_str()), 0);
    writeFile(dir / "real/doc", "d");
    window.setFolder(dir / "link/..");
    const QModelIndex shown = ui.folders->currentIndex();
    // The tree's current row is real, the folder whose files the list shows.
    EXPECT_EQ(shown.data().toString().toStdString(), "real");
    EXPECT_EQ(window.folderIndex(dir / "link/.."), shown);
    EXPECT_EQ(items(ui.plainFiles), Lines{"doc"});
}

TEST_F(FileAdminWindowTest, FinishedHidesTheWindow) {
    window.show();
    ASSERT_TRUE(window.isVisible());
    // Finished hides the window rather than destroying it, so show brings back the same object
    // with its lists.
    ui.finishedButton->click();
    EXPECT_FALSE(window.isVisible());
    window.show();  // shown again from the tray, with the same lists
    EXPECT_TRUE(window.isVisible());
}

// Closed, it gives the keyboard back to the window it was opened from (left
// to the desktop, it went to the square it belongs to).
TEST_F(FileAdminWindowTest, FinishedGivesTheKeyboardBackToItsOpener) {
    // square stands for the window that takes activation when a window goes; opener is the window
    // the dialog was opened from.
    QWidget square, opener;
    square.show();
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Activating square before the click reproduces what the window manager does; activation must
    // still end up on opener once Finished is pressed.
    square.activateWindow();  // as a window manager does once the window goes
    ui.finishedButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &opener);
}

}  // namespace
