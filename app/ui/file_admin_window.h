#pragma once
// "File Administration": browse to a folder, see its files split into
// unencrypted and encrypted ones, and encrypt or decrypt the selected file
// with the window's own log. Thin: FileAdmin holds the logic. The window can
// be made larger than its first 665 x 433 pixels; the folder tree, the lists
// and the log grow with it.

#include <QDialog>
#include <optional>
#include <string>

#include "app/file_admin.h"
#include "shell/ui/focus_return.h"

class QComboBox;
class QStandardItem;
class QStandardItemModel;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace qm {

class PlacementStore;

// Where the window keeps the folder it showed last, across runs: the
// drop window's placement store, under a key of its own.
inline constexpr const char* kFileAdminMemoryKey = "Software\\Quillmark\\TForm6";
inline constexpr const char* kLastFolderValue = "Folder";

class FileAdminWindow : public QDialog {
    Q_OBJECT
public:
    // Opens at the folder `memory` kept from the last run (none: the home
    // folder), and keeps each folder chosen there.
    FileAdminWindow(FileJobs& jobs, Prompts& prompts, PlacementStore* memory = nullptr,
                    QWidget* parent = nullptr);

    FileAdmin& logic() { return logic_; }

    // Moves the drive chooser and the folder tree to a folder (the file
    // system's bytes; the tree shows names as text, but keeps their bytes).
    void setFolder(const std::string& folder);
    // The folder's row in the folder tree, its branch opened; invalid when
    // the folder is not below the current drive.
    QModelIndex folderIndex(const std::string& folder);

    struct Widgets {
        QLabel* driveLabel;
        QComboBox* drives;
        QLabel* folderLabel;
        QTreeView* folders;
        QLabel* plainLabel;
        QListWidget* plainFiles;
        QLabel* lokLabel;
        QListWidget* lokFiles;
        QLabel* lokRecord;  // whether the selected .lok file has a record
        QPushButton* encryptButton;
        QPushButton* decryptButton;
        QPlainTextEdit* log;
        QPushButton* finishedButton;
    };
    const Widgets& widgets() const { return w_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPlace(const std::string& place);
    void revealFolder();
    void fillFolder(QStandardItem* item);
    void showLists();
    void showRecord();
    void showLog();
    void showEnabled(bool enabled);
    void rememberFolder();

    std::optional<FocusReturn> focusReturn_;

    PlacementStore* memory_;
    FileAdmin logic_;
    Widgets w_;
    QStandardItemModel* folderModel_;
    std::string place_;
    bool placed_ = false;
};

}  // namespace qm
