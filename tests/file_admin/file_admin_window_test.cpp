// The File Administration window under the offscreen platform, driven
// through its widgets as a person would.

#include "app/ui/file_admin_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include "file_admin_fixture.h"

using namespace qm;

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "file_admin_window_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

Lines items(QListWidget* list) {
    Lines names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    return names;
}

Lines shownLines(QPlainTextEdit* view) {
    Lines lines;
    for (const QString& l : view->toPlainText().split('\n')) lines.push_back(l.toStdString());
    if (lines == Lines{""}) lines.clear();
    return lines;
}

void select(QListWidget* list, const std::string& name) {
    const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    found.first()->setSelected(true);
}

class FileAdminWindowTest : public FileAdminTest {
protected:
    FileAdminWindowTest() { window.setFolder(QString::fromStdString(dir.path())); }

    // Whether the controls were usable when the folder prompt came up.
    void watchControlsDuringRun() {
        prompts.onFolder = [this] {
            for (QWidget* w : std::initializer_list<QWidget*>{ui.drives, ui.folders, ui.plainFiles,
                                                              ui.lokFiles, ui.encryptButton,
                                                              ui.decryptButton})
                actionEnabled.push_back(w->isEnabled());
            finishedEnabled.push_back(ui.finishedButton->isEnabled());
        };
    }

    FileAdminWindow window{pipeline, prompts};
    const FileAdminWindow::Widgets& ui = window.widgets();
    std::vector<bool> actionEnabled, finishedEnabled;
};

TEST_F(FileAdminWindowTest, ControlsAtTheirPlaces) {
    EXPECT_EQ(window.windowTitle(), "File Administration");
    EXPECT_EQ(window.size(), QSize(665, 433));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);

    struct Place {
        QWidget* widget;
        QRect rect;  // width or height 0: not fixed by the layout
        const char* text;
    };
    const std::vector<Place> places = {
        {ui.driveLabel, {0, 0, 0, 0}, "Drive Selection"},
        {ui.drives, {0, 16, 145, 0}, ""},
        {ui.folderLabel, {0, 40, 0, 0}, "Directory Selection"},
        {ui.folders, {0, 56, 665, 97}, ""},
        {ui.plainLabel, {0, 160, 0, 0}, "Unencrypted Files"},
        {ui.plainFiles, {0, 176, 193, 257}, ""},
        {ui.lokLabel, {464, 160, 0, 0}, "Encrypted Files"},
        {ui.lokFiles, {464, 176, 193, 257}, ""},
        {ui.encryptButton, {200, 176, 121, 25}, "Encrypt Selected"},
        {ui.decryptButton, {336, 176, 121, 25}, "Decrypt Selected"},
        {ui.log, {200, 208, 257, 185}, ""},
        {ui.finishedButton, {384, 408, 75, 25}, "Finished"},
    };
    for (const auto& p : places) {
        const QRect g = p.widget->geometry();
        SCOPED_TRACE(p.widget->metaObject()->className() + std::string(" ") + p.text);
        EXPECT_EQ(g.topLeft(), p.rect.topLeft());
        if (p.rect.width()) {
            EXPECT_EQ(g.width(), p.rect.width());
        }
        if (p.rect.height()) {
            EXPECT_EQ(g.height(), p.rect.height());
        }
        if (auto* label = qobject_cast<QLabel*>(p.widget)) {
            EXPECT_EQ(label->text(), p.text);
        }
        if (auto* button = qobject_cast<QPushButton*>(p.widget)) {
            EXPECT_EQ(button->text(), p.text);
        }
    }
    EXPECT_FALSE(ui.encryptButton->icon().isNull());
    EXPECT_FALSE(ui.decryptButton->icon().isNull());
    EXPECT_EQ(ui.decryptButton->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(ui.plainFiles->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(ui.lokFiles->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(ui.log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(ui.log->isReadOnly());
}

TEST_F(FileAdminWindowTest, ListsFollowTheChosenFolder) {
    makeMixedFolder(dir);
    ::mkdir((dir / ".git").c_str(), 0700);
    window.logic().refresh();
    EXPECT_EQ(items(ui.plainFiles), (Lines{"a.lokx", "b.txt", "link.txt", "noext", "notes.lok.txt"}));
    EXPECT_EQ(items(ui.lokFiles), (Lines{"a.Lok", "REPORT.LOK", "Zeta.lok"}));
    EXPECT_EQ(ui.drives->itemText(0), "/");

    // Choosing a folder in the tree re-reads the lists.
    writeFile(dir / "sub/inner.lok", "i");
    const QModelIndex sub = window.folderIndex(QString::fromStdString(dir / "sub"));
    ASSERT_TRUE(sub.isValid());
    EXPECT_EQ(sub.data().toString(), "sub");
    // Hidden folders are not offered.
    EXPECT_FALSE(window.folderIndex(QString::fromStdString(dir / ".git")).isValid());
    ui.folders->setCurrentIndex(sub);
    EXPECT_EQ(window.logic().folder(), dir / "sub");
    EXPECT_EQ(items(ui.plainFiles), Lines{});
    EXPECT_EQ(items(ui.lokFiles), Lines{"inner.lok"});
}

TEST_F(FileAdminWindowTest, EncryptSelectedWritesBesideItAndRelists) {
    setPhrases("one", "", "", "four");
    writeFile(dir / "a.txt", bytePattern(100));
    writeFile(dir / "a.txt.lok", "stale");
    window.logic().refresh();

    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    EXPECT_EQ(shownLines(ui.log),
              (Lines{"File Selected For Encryption", dir / "a.txt", "Preparing file for encryption",
                     "Encryption System 1 Complete.", "Encryption System 2 Not Set. Skipping.",
                     "Encryption System 3 Not Set. Skipping.", "Encryption System 4 Complete.",
                     "Encrypted file copied to current location :", dir.path() + "/",
                     "Original File NOT Deleted", "Encryption Complete."}));
    EXPECT_EQ(readFile(dir / "a.txt.lok").size(), 112u);  // 100 -> 104 -> 112
    EXPECT_EQ(items(ui.plainFiles), Lines{"a.txt"});
    EXPECT_EQ(items(ui.lokFiles), Lines{"a.txt.lok"});
    EXPECT_TRUE(prompts.calls.empty());

    settings.deleteOriginal = true;
    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    EXPECT_EQ(items(ui.plainFiles), Lines{});
    EXPECT_EQ(items(ui.lokFiles), Lines{"a.txt.lok"});
    EXPECT_EQ(shownLines(ui.log)[9], "Original File Deleted");
}

TEST_F(FileAdminWindowTest, DecryptIntoANewLocationWithTheControlsOffMeanwhile) {
    const std::string plain = bytePattern(1000);
    writeFile(dir / "a.txt", plain);
    setPhrases("", "two", "three", "");
    settings.sameLocation = false;
    settings.newLocation = true;
    watchControlsDuringRun();
    prompts.chooseFolder(out.path()).chooseFolder(out / "new");
    window.logic().refresh();
    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    ASSERT_TRUE(pathExists(out / "a.txt.lok"));
    ::rename((out / "a.txt.lok").c_str(), (dir / "a.txt.lok").c_str());
    ::unlink((dir / "a.txt").c_str());
    window.logic().refresh();

    select(ui.lokFiles, "a.txt.lok");
    ui.decryptButton->click();
    EXPECT_EQ(readFile(out / "new/a.txt"), plain);
    EXPECT_EQ(shownLines(ui.log),
              (Lines{"File Selected For Decryption", dir / "a.txt.lok", "Preparing file for Decryption",
                     "Decryption System 1 Not Set. Skipping.", "Decryption System 2 Complete.",
                     "Decryption System 3 Complete.", "Decryption System 4 Not Set. Skipping.",
                     "Decrypted file copied to new location :", out / "new",
                     "Original File NOT Deleted", "Decryption Complete."}));
    const auto folders = prompts.callsOf(PromptCall::Folder);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1].title, "Please select the folder you wish to save your encrypted file in.");
    EXPECT_EQ(folders[1].text, out.path());  // the earlier choice is preselected

    EXPECT_EQ(actionEnabled, std::vector<bool>(12, false));
    EXPECT_EQ(finishedEnabled, (std::vector<bool>{true, true}));
    for (QWidget* w : std::initializer_list<QWidget*>{ui.drives, ui.folders,
                                                      ui.plainFiles, ui.lokFiles, ui.encryptButton,
                                                      ui.decryptButton})
        EXPECT_TRUE(w->isEnabled());
    prompts.expectAllUsed();
}

TEST_F(FileAdminWindowTest, CancelledPromptKeepsTheInput) {
    writeFile(dir / "a.txt", "keep me");
    settings.sameLocation = false;
    settings.newLocation = true;
    settings.deleteOriginal = true;
    prompts.cancelFolder();
    window.logic().refresh();
    select(ui.plainFiles, "a.txt");
    ui.encryptButton->click();
    EXPECT_EQ(dir.list(), Lines{"a.txt"});
    EXPECT_EQ(items(ui.plainFiles), Lines{"a.txt"});
    EXPECT_TRUE(ui.encryptButton->isEnabled());
    EXPECT_EQ(shownLines(ui.log).back(), "Encryption Complete.");
}

TEST_F(FileAdminWindowTest, ButtonsWithoutASelectionChangeNothing) {
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "b.lok", "b");
    settings.newLocation = true;
    window.logic().refresh();
    window.logic().log().add("last operation");

    ui.encryptButton->click();
    ui.decryptButton->click();
    // A selection in the other list does not count.
    select(ui.lokFiles, "b.lok");
    ui.encryptButton->click();
    EXPECT_EQ(shownLines(ui.log), Lines{"last operation"});
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(dir.list(), (Lines{"a.txt", "b.lok"}));
}

TEST_F(FileAdminWindowTest, FinishedHidesTheWindow) {
    window.show();
    ASSERT_TRUE(window.isVisible());
    ui.finishedButton->click();
    EXPECT_FALSE(window.isVisible());
    window.show();  // shown again from the tray, with the same lists
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
