#pragma once
// "File Administration": browse to a folder, see its files split into
// unencrypted and encrypted ones, and encrypt or decrypt the selected file
// with the window's own log. Thin: FileAdmin holds the logic.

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

class FileAdminWindow : public QDialog {
    Q_OBJECT
public:
    FileAdminWindow(FilePipeline& pipeline, Prompts& prompts, QWidget* parent = nullptr);

    FileAdmin& logic() { return logic_; }

    // Moves the drive chooser and the folder tree to a folder.
    void setFolder(const QString& folder);
    // The folder's row in the folder tree, its branch opened; invalid when
    // the folder is not below the current drive.
    QModelIndex folderIndex(const QString& folder);

    struct Widgets {
        QLabel* driveLabel;
        QComboBox* drives;
        QLabel* folderLabel;
        QTreeView* folders;
        QLabel* plainLabel;
        QListWidget* plainFiles;
        QLabel* lokLabel;
        QListWidget* lokFiles;
        QPushButton* encryptButton;
        QPushButton* decryptButton;
        QPlainTextEdit* log;
        QPushButton* finishedButton;
    };
    const Widgets& widgets() const { return w_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPlace(const std::string& place);
    void revealFolder();
    void fillFolder(QStandardItem* item);
    void showLists();
    void showLog();
    void showEnabled(bool enabled);
    void keepPainted();

    FileAdmin logic_;
    Widgets w_;
    QStandardItemModel* folderModel_;
    QString place_;
    bool placed_ = false;
    qint64 lastPaint_ = 0;
};

}  // namespace qm
