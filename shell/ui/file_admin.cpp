#include "shell/ui/file_admin.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace qm {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kFilledRole = Qt::UserRole + 2;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QListWidget* MakeList(QWidget* parent, int x, int y, int w, int h) {
    auto* list = new QListWidget(parent);
    list->setGeometry(x, y, w, h);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void Fill(QListWidget* list, const std::vector<std::string>& names) {
    QSignalBlocker block(list);
    list->clear();
    for (const auto& n : names) list->addItem(Q(n));
}

int SelectedRow(QListWidget* list) {
    const auto rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

TForm6::TForm6(TPipeline& pipeline, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logic_(pipeline, prompts) {
    setObjectName("Form6");
    setWindowTitle("File Administration");
    setFixedSize(665, 433);

    Label1 = new QLabel("Drive Selection", this);
    Label1->move(0, 0);
    Label1->adjustSize();
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setGeometry(0, 16, 145, DriveComboBox1->sizeHint().height());
    Label2 = new QLabel("Directory Selection", this);
    Label2->move(0, 40);
    Label2->adjustSize();

    // Read as branches open, like the folder list it stands for: no
    // background loading, so the chosen folder is always in view.
    folders_ = new QStandardItemModel(this);
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setGeometry(0, 56, 665, 97);
    DirectoryListBox1->setModel(folders_);
    DirectoryListBox1->setHeaderHidden(true);
    DirectoryListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DirectoryListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    FileListBox1 = MakeList(this, 328, 64, 33, 73);
    FileListBox1->hide();

    Label3 = new QLabel("Unencrypted Files", this);
    Label3->move(0, 160);
    Label3->adjustSize();
    ListBox1 = MakeList(this, 0, 176, 193, 257);
    Label4 = new QLabel("Encrypted Files", this);
    Label4->move(464, 160);
    Label4->adjustSize();
    ListBox2 = MakeList(this, 464, 176, 193, 257);

    // Arrows point from the list a file leaves towards the list it joins.
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), "Encrypt Selected", this);
    BitBtn1->setGeometry(200, 176, 121, 25);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), "Decrypt Selected", this);
    BitBtn2->setGeometry(336, 176, 121, 25);
    BitBtn2->setLayoutDirection(Qt::RightToLeft);  // glyph right of the caption
    for (auto* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(200, 208, 257, 185);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Button1 = new QPushButton("Finished", this);
    Button1->setGeometry(384, 408, 75, 25);
    Button1->setAutoDefault(false);

    logic_.OnListsChanged = [this] { ShowLists(); };
    logic_.OnEnabledChanged = [this](bool enabled) { ShowEnabled(enabled); };
    logic_.Memo1.OnChange = [this] { ShowLog(); };
    logic_.OnProgress = [this](std::uint64_t, std::uint64_t) { KeepPainted(); };

    connect(ListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { logic_.ListBox1Index = SelectedRow(ListBox1); });
    connect(ListBox2, &QListWidget::itemSelectionChanged, this,
            [this] { logic_.ListBox2Index = SelectedRow(ListBox2); });
    connect(BitBtn1, &QPushButton::clicked, this, &TForm6::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm6::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { SetDirectory(DriveComboBox1->itemText(index)); });
    connect(DirectoryListBox1, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { FillFolder(folders_->itemFromIndex(index)); });
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                const std::string folder = current.data(kPathRole).toString().toStdString();
                if (folder != logic_.Directory()) logic_.SetDirectory(folder);
            });

    // Start where the process is, as the file list has already read it.
    SetDirectory(Q(logic_.Directory()));
    ShowLists();
}

void TForm6::SetDirectory(const QString& folder) {
    ShowDrive(PlaceOf(logic_.Drives(), folder.toStdString()));
    if (folder.toStdString() != logic_.Directory()) logic_.SetDirectory(folder.toStdString());
    RevealDirectory();
}

void TForm6::RevealDirectory() {
    const QModelIndex index = FolderIndex(Q(logic_.Directory()));
    if (!index.isValid()) return;
    QSignalBlocker block(DirectoryListBox1->selectionModel());
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QModelIndex TForm6::FolderIndex(const QString& folder) {
    QStandardItem* item = folders_->item(0);
    if (!item) return {};
    const QString top = item->data(kPathRole).toString();
    const QString path = QDir::cleanPath(folder);
    if (path != top && !path.startsWith(top == "/" ? top : top + "/")) return {};
    const QStringList parts = path.mid(top.size()).split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        FillFolder(item);
        QStandardItem* next = nullptr;
        for (int r = 0; r < item->rowCount() && !next; ++r)
            if (item->child(r)->text() == part) next = item->child(r);
        if (!next) return {};  // hidden, or gone since
        DirectoryListBox1->expand(item->index());
        item = next;
    }
    return item->index();
}

void TForm6::FillFolder(QStandardItem* item) {
    if (!item || item->data(kFilledRole).toBool()) return;
    item->setData(true, kFilledRole);
    item->removeRows(0, item->rowCount());
    const QString path = item->data(kPathRole).toString();
    const QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        auto* child = new QStandardItem(style()->standardIcon(QStyle::SP_DirIcon), name);
        child->setData(path == "/" ? path + name : path + "/" + name, kPathRole);
        // Opens as a branch; its folders are read when it is opened.
        child->appendRow(new QStandardItem);
        item->appendRow(child);
    }
}

void TForm6::ShowDrive(const std::string& drive) {
    const auto drives = logic_.Drives();
    {
        QSignalBlocker block(DriveComboBox1);
        DriveComboBox1->clear();
        for (const auto& d : drives) DriveComboBox1->addItem(Q(d));
        DriveComboBox1->setCurrentText(Q(drive));
    }
    if (drive_ == Q(drive) && folders_->rowCount() > 0) return;
    drive_ = Q(drive);
    QSignalBlocker block(DirectoryListBox1->selectionModel());
    folders_->clear();
    auto* top = new QStandardItem(style()->standardIcon(QStyle::SP_DriveHDIcon), drive_);
    top->setData(drive_, kPathRole);
    folders_->appendRow(top);
    FillFolder(top);
    DirectoryListBox1->expand(top->index());
}

void TForm6::ShowLists() {
    Fill(FileListBox1, logic_.FileListBox1);
    Fill(ListBox1, logic_.ListBox1);
    Fill(ListBox2, logic_.ListBox2);
}

void TForm6::ShowLog() {
    QStringList lines;
    for (const auto& l : logic_.Memo1.Lines) lines << Q(l);
    Memo1->setPlainText(lines.join('\n'));
    Memo1->moveCursor(QTextCursor::End);
    KeepPainted();
}

void TForm6::ShowEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{DriveComboBox1, DirectoryListBox1, FileListBox1,
                                                      ListBox1, ListBox2, BitBtn1, BitBtn2})
        w->setEnabled(enabled);
    if (enabled)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm6::KeepPainted() {
    // Everything runs on this thread; let the window repaint now and then
    // while a large file is on its way, without taking new user input.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastPaint_ < 50) return;
    lastPaint_ = now;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm6::BitBtn1Click() { logic_.BitBtn1Click(); }
void TForm6::BitBtn2Click() { logic_.BitBtn2Click(); }
void TForm6::Button1Click() { hide(); }

void TForm6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_) return;
    placed_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

}  // namespace qm
