#include "shell/ui/file_admin.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

namespace {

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

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setGeometry(0, 56, 665, 97);
    DirectoryListBox1->setModel(folders_);
    DirectoryListBox1->setHeaderHidden(true);
    for (int c = 1; c < folders_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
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
    // The tree fills in the background; show the folder once its branch is there.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        if (!revealPending_) return;
        RevealDirectory();
        const QString current = Q(logic_.Directory());
        if (loaded == current || loaded == QFileInfo(current).path()) revealPending_ = false;
    });
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                const std::string folder = folders_->filePath(current).toStdString();
                if (folder != logic_.Directory()) logic_.SetDirectory(folder);
            });

    // Start where the process is, as the file list has already read it.
    SetDirectory(Q(logic_.Directory()));
    ShowLists();
}

void TForm6::SetDirectory(const QString& folder) {
    ShowDrive(PlaceOf(logic_.Drives(), folder.toStdString()));
    if (folder.toStdString() != logic_.Directory()) logic_.SetDirectory(folder.toStdString());
    revealPending_ = true;
    RevealDirectory();
}

void TForm6::RevealDirectory() {
    const QModelIndex index = folders_->index(Q(logic_.Directory()));
    if (!index.isValid()) return;
    QSignalBlocker block(DirectoryListBox1->selectionModel());
    DirectoryListBox1->setCurrentIndex(index);
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) DirectoryListBox1->expand(up);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TForm6::ShowDrive(const std::string& drive) {
    const auto drives = logic_.Drives();
    {
        QSignalBlocker block(DriveComboBox1);
        DriveComboBox1->clear();
        for (const auto& d : drives) DriveComboBox1->addItem(Q(d));
        DriveComboBox1->setCurrentText(Q(drive));
    }
    folders_->setRootPath(Q(drive));
    DirectoryListBox1->setRootIndex(folders_->index(Q(drive)));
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
