// The File Administration window under the offscreen platform, driven
// through its widgets as a person would.

#include "shell/ui/file_admin.h"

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

Lines Items(QListWidget* list) {
    Lines names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
    return names;
}

Lines MemoLines(QPlainTextEdit* memo) {
    Lines lines;
    for (const QString& l : memo->toPlainText().split('\n')) lines.push_back(l.toStdString());
    if (lines == Lines{""}) lines.clear();
    return lines;
}

void Select(QListWidget* list, const std::string& name) {
    const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    found.first()->setSelected(true);
}

class FileAdminWindow : public FileAdminTest {
protected:
    FileAdminWindow() { form.SetDirectory(QString::fromStdString(dir.path())); }

    // Whether the controls were usable when the folder prompt came up.
    void WatchControlsDuringRun() {
        prompts.OnFolder = [this] {
            for (QWidget* w : std::initializer_list<QWidget*>{
                     form.DriveComboBox1, form.DirectoryListBox1, form.ListBox1, form.ListBox2,
                     form.BitBtn1, form.BitBtn2})
                actionEnabled.push_back(w->isEnabled());
            finishedEnabled.push_back(form.Button1->isEnabled());
        };
    }

    TForm6 form{pipeline, prompts};
    std::vector<bool> actionEnabled, finishedEnabled;
};

TEST_F(FileAdminWindow, ControlsAtTheirPlaces) {
    EXPECT_EQ(form.windowTitle(), "File Administration");
    EXPECT_EQ(form.size(), QSize(665, 433));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);

    struct Place {
        QWidget* widget;
        QRect rect;  // width or height 0: not fixed by the layout
        const char* text;
    };
    const std::vector<Place> places = {
        {form.Label1, {0, 0, 0, 0}, "Drive Selection"},
        {form.DriveComboBox1, {0, 16, 145, 0}, ""},
        {form.Label2, {0, 40, 0, 0}, "Directory Selection"},
        {form.DirectoryListBox1, {0, 56, 665, 97}, ""},
        {form.FileListBox1, {328, 64, 33, 73}, ""},
        {form.Label3, {0, 160, 0, 0}, "Unencrypted Files"},
        {form.ListBox1, {0, 176, 193, 257}, ""},
        {form.Label4, {464, 160, 0, 0}, "Encrypted Files"},
        {form.ListBox2, {464, 176, 193, 257}, ""},
        {form.BitBtn1, {200, 176, 121, 25}, "Encrypt Selected"},
        {form.BitBtn2, {336, 176, 121, 25}, "Decrypt Selected"},
        {form.Memo1, {200, 208, 257, 185}, ""},
        {form.Button1, {384, 408, 75, 25}, "Finished"},
    };
    for (const auto& p : places) {
        const QRect g = p.widget->geometry();
        SCOPED_TRACE(p.widget->metaObject()->className() + std::string(" ") + p.text);
        EXPECT_EQ(g.topLeft(), p.rect.topLeft());
        if (p.rect.width()) EXPECT_EQ(g.width(), p.rect.width());
        if (p.rect.height()) EXPECT_EQ(g.height(), p.rect.height());
        if (auto* label = qobject_cast<QLabel*>(p.widget)) EXPECT_EQ(label->text(), p.text);
        if (auto* button = qobject_cast<QPushButton*>(p.widget)) EXPECT_EQ(button->text(), p.text);
    }
    EXPECT_FALSE(form.BitBtn1->icon().isNull());
    EXPECT_FALSE(form.BitBtn2->icon().isNull());
    EXPECT_EQ(form.BitBtn2->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(form.ListBox2->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(form.Memo1->isReadOnly());
}

TEST_F(FileAdminWindow, ListsFollowTheChosenFolder) {
    MakeMixedFolder(dir);
    ::mkdir((dir / ".git").c_str(), 0700);
    form.Logic().Update();
    EXPECT_EQ(Items(form.ListBox1), (Lines{"a.lokx", "b.txt", "link.txt", "noext", "notes.lok.txt"}));
    EXPECT_EQ(Items(form.ListBox2), (Lines{"a.Lok", "REPORT.LOK", "Zeta.lok"}));
    EXPECT_EQ(form.DriveComboBox1->itemText(0), "/");

    // Choosing a folder in the tree re-reads the lists.
    WriteFile(dir / "sub/inner.lok", "i");
    const QModelIndex sub = form.FolderIndex(QString::fromStdString(dir / "sub"));
    ASSERT_TRUE(sub.isValid());
    EXPECT_EQ(sub.data().toString(), "sub");
    // Hidden folders are not offered.
    EXPECT_FALSE(form.FolderIndex(QString::fromStdString(dir / ".git")).isValid());
    form.DirectoryListBox1->setCurrentIndex(sub);
    EXPECT_EQ(form.Logic().Directory(), dir / "sub");
    EXPECT_EQ(Items(form.ListBox1), Lines{});
    EXPECT_EQ(Items(form.ListBox2), Lines{"inner.lok"});
}

TEST_F(FileAdminWindow, EncryptSelectedWritesBesideItAndRelists) {
    SetPhrases("one", "", "", "four");
    WriteFile(dir / "a.txt", Pattern(100));
    WriteFile(dir / "a.txt.lok", "stale");
    form.Logic().Update();

    Select(form.ListBox1, "a.txt");
    form.BitBtn1->click();
    EXPECT_EQ(MemoLines(form.Memo1),
              (Lines{"File Selected For Encryption", dir / "a.txt", "Preparing file for encryption",
                     "Encryption System 1 Complete.", "Encryption System 2 Not Set. Skipping.",
                     "Encryption System 3 Not Set. Skipping.", "Encryption System 4 Complete.",
                     "Encrypted file copied to current location :", dir.path() + "/",
                     "Original File NOT Deleted", "Encryption Complete."}));
    EXPECT_EQ(ReadFile(dir / "a.txt.lok").size(), 112u);  // 100 -> 104 -> 112
    EXPECT_EQ(Items(form.ListBox1), Lines{"a.txt"});
    EXPECT_EQ(Items(form.ListBox2), Lines{"a.txt.lok"});
    EXPECT_TRUE(prompts.calls.empty());

    state.delorig.SetChecked(true);
    Select(form.ListBox1, "a.txt");
    form.BitBtn1->click();
    EXPECT_EQ(Items(form.ListBox1), Lines{});
    EXPECT_EQ(Items(form.ListBox2), Lines{"a.txt.lok"});
    EXPECT_EQ(MemoLines(form.Memo1)[9], "Original File Deleted");
}

TEST_F(FileAdminWindow, DecryptIntoANewLocationWithTheControlsOffMeanwhile) {
    const std::string plain = Pattern(1000);
    WriteFile(dir / "a.txt", plain);
    SetPhrases("", "two", "three", "");
    state.samelock.SetChecked(false);
    state.newlock.SetChecked(true);
    WatchControlsDuringRun();
    prompts.chooseFolder(out.path()).chooseFolder(out / "new");
    form.Logic().Update();
    Select(form.ListBox1, "a.txt");
    form.BitBtn1->click();
    ASSERT_TRUE(Exists(out / "a.txt.lok"));
    ::rename((out / "a.txt.lok").c_str(), (dir / "a.txt.lok").c_str());
    ::unlink((dir / "a.txt").c_str());
    form.Logic().Update();

    Select(form.ListBox2, "a.txt.lok");
    form.BitBtn2->click();
    EXPECT_EQ(ReadFile(out / "new/a.txt"), plain);
    EXPECT_EQ(MemoLines(form.Memo1),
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
    for (QWidget* w : std::initializer_list<QWidget*>{form.DriveComboBox1, form.DirectoryListBox1,
                                                      form.ListBox1, form.ListBox2, form.BitBtn1,
                                                      form.BitBtn2})
        EXPECT_TRUE(w->isEnabled());
    prompts.expectAllUsed();
}

TEST_F(FileAdminWindow, CancelledPromptKeepsTheInput) {
    WriteFile(dir / "a.txt", "keep me");
    state.samelock.SetChecked(false);
    state.newlock.SetChecked(true);
    state.delorig.SetChecked(true);
    prompts.cancelFolder();
    form.Logic().Update();
    Select(form.ListBox1, "a.txt");
    form.BitBtn1->click();
    EXPECT_EQ(dir.List(), Lines{"a.txt"});
    EXPECT_EQ(Items(form.ListBox1), Lines{"a.txt"});
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_EQ(MemoLines(form.Memo1).back(), "Encryption Complete.");
}

TEST_F(FileAdminWindow, ButtonsWithoutASelectionChangeNothing) {
    WriteFile(dir / "a.txt", "a");
    WriteFile(dir / "b.lok", "b");
    state.newlock.SetChecked(true);
    form.Logic().Update();
    form.Logic().Memo1.Add("last operation");

    form.BitBtn1->click();
    form.BitBtn2->click();
    // A selection in the other list does not count.
    Select(form.ListBox2, "b.lok");
    form.BitBtn1->click();
    EXPECT_EQ(MemoLines(form.Memo1), Lines{"last operation"});
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(dir.List(), (Lines{"a.txt", "b.lok"}));
}

TEST_F(FileAdminWindow, FinishedHidesTheWindow) {
    form.show();
    ASSERT_TRUE(form.isVisible());
    form.Button1->click();
    EXPECT_FALSE(form.isVisible());
    form.show();  // shown again from the tray, with the same lists
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
