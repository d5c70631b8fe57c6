#pragma once
// "File Administration" (`TForm6`): browse to a folder, see its files split
// into unencrypted and encrypted ones, and encrypt or decrypt the selected
// file with the window's own log. Thin: TFileAdministration holds the logic.

#include <QDialog>

#include "app/file_admin.h"

class QComboBox;
class QStandardItem;
class QStandardItemModel;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace qm {

class TForm6 : public QDialog {
    Q_OBJECT
public:
    TForm6(TPipeline& pipeline, Prompts& prompts, QWidget* parent = nullptr);

    TFileAdministration& Logic() { return logic_; }

    // Moves the drive chooser and the directory list to a folder.
    void SetDirectory(const QString& folder);
    // The folder's row in the directory list, its branch opened; invalid
    // when the folder is not below the current drive.
    QModelIndex FolderIndex(const QString& folder);

    QLabel* Label1;
    QComboBox* DriveComboBox1;
    QLabel* Label2;
    QTreeView* DirectoryListBox1;
    QListWidget* FileListBox1;  // the lists' source; the user never sees it
    QLabel* Label3;
    QListWidget* ListBox1;
    QLabel* Label4;
    QListWidget* ListBox2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

    void BitBtn1Click();
    void BitBtn2Click();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowDrive(const std::string& drive);
    void RevealDirectory();
    void FillFolder(QStandardItem* item);
    void ShowLists();
    void ShowLog();
    void ShowEnabled(bool enabled);
    void KeepPainted();

    TFileAdministration logic_;
    QStandardItemModel* folders_;
    QString drive_;
    bool placed_ = false;
    qint64 lastPaint_ = 0;
};

}  // namespace qm
