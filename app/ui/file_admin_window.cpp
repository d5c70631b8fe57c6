#include "app/ui/file_admin_window.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "app/ui/window_texts.h"
#include "shell/paths.h"
#include "shell/ui/screen_room.h"
#include "shell/ui/ui_text.h"
#include "shell/window_placement.h"

namespace qm {

using namespace window_text;

namespace {

constexpr QSize kMinimumSize(665, 433);
constexpr QSize kStartSize(760, 560);
// A folder's path in the tree and in the drive chooser: its bytes, since a
// name that is not UTF-8 does not survive a round trip through QString.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kFilledRole = Qt::UserRole + 2;

QString toQString(const std::string& s) { return QString::fromStdString(s); }

QByteArray pathData(const std::string& path) { return QByteArray::fromStdString(path); }
std::string pathOf(const QVariant& data) { return data.toByteArray().toStdString(); }

QLabel* makeLabel(const char* text, QWidget* parent) {
    return new QLabel(uiText(text), parent);
}

QListWidget* makeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Narrow enough for the window to fit a 640 px wide desktop.
    list->setMinimumWidth(110);
    return list;
}

void fill(QListWidget* list, const std::vector<std::string>& names) {
    QSignalBlocker block(list);
    list->clear();
    for (const auto& n : names) list->addItem(toQString(n));
}

// Opens the store for as long as it lives. The folder is kept as a
// convenience: a store that cannot be written is no error of the person's.
class OpenStore {
public:
    explicit OpenStore(PlacementStore& store) : store_(store) { store_.open(); }
    ~OpenStore() {
        try {
            store_.close();
        } catch (const std::exception&) {
        }
    }
    PlacementStore& operator*() { return store_; }

private:
    PlacementStore& store_;
};

// The folder the window showed last in an earlier run; empty when none.
std::string rememberedFolder(PlacementStore* memory) {
    if (!memory) return {};
    try {
        OpenStore store(*memory);
        return (*store).readString(kFileAdminMemoryKey, kLastFolderValue).value_or("");
    } catch (const std::exception&) {
        return {};  // an unreadable store: the home folder, as on a first run
    }
}

int selectedRow(QListWidget* list) {
    const auto rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

FileAdminWindow::FileAdminWindow(FileJobs& jobs, Prompts& prompts,
                                 PlacementStore* memory, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      memory_(memory),
      logic_(jobs, prompts, FileAdmin::startFolder(rememberedFolder(memory))) {
    setObjectName(QString::fromUtf8(kFileAdminName));
    setWindowTitle(uiText(kFileAdminTitle));
    setMinimumSize(kMinimumSize);
    resize(kStartSize);
    // No size grip: the window's frame resizes it, and a grip is a control
    // without a role to assistive technology.

    w_.driveLabel = makeLabel(kDriveLabel, this);
    w_.drives = new QComboBox(this);
    w_.drives->setMinimumWidth(145);
    w_.drives->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    w_.folderLabel = makeLabel(kFolderLabel, this);

    // Read as branches open: no background loading, so the chosen folder is
    // always in view.
    folderModel_ = new QStandardItemModel(this);
    w_.folders = new QTreeView(this);
    w_.folders->setModel(folderModel_);
    w_.folders->setHeaderHidden(true);
    w_.folders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w_.folders->setSelectionMode(QAbstractItemView::SingleSelection);
    w_.folders->setAllColumnsShowFocus(true);  // the focus frame spans the row

    w_.plainLabel = makeLabel(kPlainFilesLabel, this);
    w_.plainFiles = makeList(this);
    w_.lokLabel = makeLabel(kLokFilesLabel, this);
    w_.lokFiles = makeList(this);
    w_.plainLabel->setBuddy(w_.plainFiles);
    w_.lokLabel->setBuddy(w_.lokFiles);
    w_.lokRecord = new QLabel(this);
    w_.lokRecord->setWordWrap(true);
    w_.lokRecord->setTextInteractionFlags(Qt::TextSelectableByMouse);
    w_.driveLabel->setBuddy(w_.drives);
    w_.folderLabel->setBuddy(w_.folders);
    // Item views take no name from their label: given its words.
    for (QLabel* label : {w_.driveLabel, w_.folderLabel, w_.plainLabel, w_.lokLabel})
        label->buddy()->setAccessibleName(label->text().remove(QLatin1Char('&')));

    // Arrows point from the list a file leaves towards the list it joins.
    w_.encryptButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight),
                                       uiText(kEncryptSelected), this);
    w_.decryptButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft),
                                       uiText(kDecryptSelected), this);
    w_.decryptButton->setLayoutDirection(Qt::RightToLeft);  // glyph right of the caption
    // Never narrower than their caption in any language.
    for (auto* b : {w_.encryptButton, w_.decryptButton}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(std::max(121, b->sizeHint().width()));
    }

    w_.log = new QPlainTextEdit(this);
    w_.log->setReadOnly(true);
    w_.log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w_.log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w_.log->setMinimumWidth(200);
    w_.log->setAccessibleName(uiText(kFileAdminLogName));

    w_.finishedButton = new QPushButton(uiText(kFinished), this);
    w_.finishedButton->setAutoDefault(false);

    // Three columns under the folder tree: the unencrypted files, the
    // buttons over the log, the encrypted files. The tree and the columns
    // share the height the window gets.
    auto* drive = new QHBoxLayout;
    drive->addWidget(w_.drives);
    drive->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addWidget(w_.encryptButton);
    actions->addWidget(w_.decryptButton);
    auto* finished = new QHBoxLayout;
    finished->addStretch();
    finished->addWidget(w_.finishedButton);
    auto* middle = new QVBoxLayout;
    middle->addLayout(actions);
    middle->addWidget(w_.log, 1);
    middle->addLayout(finished);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    grid->addWidget(w_.driveLabel, 0, 0, 1, 3);
    grid->addLayout(drive, 1, 0, 1, 3);
    grid->addWidget(w_.folderLabel, 2, 0, 1, 3);
    grid->addWidget(w_.folders, 3, 0, 1, 3);
    grid->addWidget(w_.plainLabel, 4, 0);
    grid->addWidget(w_.lokLabel, 4, 2);
    grid->addWidget(w_.plainFiles, 5, 0);
    grid->addLayout(middle, 5, 1);
    grid->addWidget(w_.lokFiles, 5, 2);
    grid->addWidget(w_.lokRecord, 6, 2);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 3);
    QWidget* const order[] = {w_.drives,        w_.folders,  w_.plainFiles, w_.encryptButton,
                              w_.decryptButton, w_.lokFiles, w_.log,        w_.finishedButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Reached by the keyboard, a list selects a file if none is: its access
    // key and a button press then act on what the focus shows.
    for (QListWidget* list : {w_.plainFiles, w_.lokFiles}) list->installEventFilter(this);

    logic_.onListsChanged = [this] { showLists(); };
    logic_.onEnabledChanged = [this](bool enabled) { showEnabled(enabled); };
    logic_.log().onChange = [this] { showLog(); };

    connect(w_.plainFiles, &QListWidget::itemSelectionChanged, this,
            [this] { logic_.plainSelection = selectedRow(w_.plainFiles); });
    connect(w_.lokFiles, &QListWidget::itemSelectionChanged, this,
            [this] {
                logic_.lokSelection = selectedRow(w_.lokFiles);
                showRecord();
            });
    connect(w_.encryptButton, &QPushButton::clicked, this, [this] { logic_.encryptSelected(); });
    connect(w_.decryptButton, &QPushButton::clicked, this, [this] { logic_.decryptSelected(); });
    connect(w_.finishedButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(w_.drives, &QComboBox::activated, this,
            [this](int index) { setFolder(pathOf(w_.drives->itemData(index))); });
    connect(w_.folders, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { fillFolder(folderModel_->itemFromIndex(index)); });
    connect(w_.folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                const std::string folder = pathOf(current.data(kPathRole));
                if (folder == logic_.folder()) return;
                logic_.setFolder(folder);
                rememberFolder();
            });

    // Start where the logic has already read the lists.
    setFolder(logic_.folder());
    showLists();
}

void FileAdminWindow::setFolder(const std::string& folder) {
    if (folder != logic_.folder()) logic_.setFolder(folder);
    showPlace(placeOf(logic_.places(), logic_.folder()));
    revealFolder();
    rememberFolder();
}

void FileAdminWindow::rememberFolder() {
    const std::string& folder = logic_.folder();
    // One line per value in the store: a name with a line break is not kept.
    if (!memory_ || folder.find_first_of("\r\n") != std::string::npos) return;
    try {
        OpenStore store(*memory_);
        if ((*store).readString(kFileAdminMemoryKey, kLastFolderValue) != folder)
            (*store).writeString(kFileAdminMemoryKey, kLastFolderValue, folder);
    } catch (const std::exception&) {
    }
}

void FileAdminWindow::revealFolder() {
    const QModelIndex index = folderIndex(logic_.folder());
    if (!index.isValid()) return;
    QSignalBlocker block(w_.folders->selectionModel());
    w_.folders->setCurrentIndex(index);
    w_.folders->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QModelIndex FileAdminWindow::folderIndex(const std::string& folder) {
    QStandardItem* item = folderModel_->item(0);
    if (!item) return {};
    const std::string top = pathOf(item->data(kPathRole));
    // Never ".." removed as text: after a link it is not the folder before it.
    const std::string path = withoutTrailingSlash(resolveDotDot(folder));
    if (path != top && path.rfind(withTrailingSlash(top), 0) != 0) return {};
    std::size_t at = top.size();
    while (at < path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".") continue;
        fillFolder(item);
        const std::string wanted = joinPath(pathOf(item->data(kPathRole)), part);
        QStandardItem* next = nullptr;
        for (int r = 0; r < item->rowCount() && !next; ++r)
            if (pathOf(item->child(r)->data(kPathRole)) == wanted) next = item->child(r);
        if (!next) return {};  // hidden, or gone since
        w_.folders->expand(item->index());
        item = next;
    }
    return item->index();
}

void FileAdminWindow::fillFolder(QStandardItem* item) {
    if (!item || item->data(kFilledRole).toBool()) return;
    item->setData(true, kFilledRole);
    item->removeRows(0, item->rowCount());
    const std::string path = pathOf(item->data(kPathRole));
    for (const std::string& name : listFolders(path)) {
        auto* child = new QStandardItem(style()->standardIcon(QStyle::SP_DirIcon), toQString(name));
        child->setData(pathData(joinPath(path, name)), kPathRole);
        // Opens as a branch; its folders are read when it is opened.
        child->appendRow(new QStandardItem);
        item->appendRow(child);
    }
}

void FileAdminWindow::showPlace(const std::string& place) {
    const auto places = logic_.places();
    {
        QSignalBlocker block(w_.drives);
        w_.drives->clear();
        for (const auto& p : places) w_.drives->addItem(toQString(p), pathData(p));
        w_.drives->setCurrentIndex(w_.drives->findData(pathData(place)));
    }
    if (place_ == place && folderModel_->rowCount() > 0) return;
    place_ = place;
    QSignalBlocker block(w_.folders->selectionModel());
    folderModel_->clear();
    auto* top = new QStandardItem(style()->standardIcon(QStyle::SP_DriveHDIcon), toQString(place_));
    top->setData(pathData(place_), kPathRole);
    folderModel_->appendRow(top);
    fillFolder(top);
    w_.folders->expand(top->index());
}

void FileAdminWindow::showLists() {
    fill(w_.plainFiles, logic_.plainFiles());
    fill(w_.lokFiles, logic_.lokFiles());
    showRecord();
}

void FileAdminWindow::showRecord() {
    const std::string text = logic_.selectedRecord();
    w_.lokRecord->setText(toQString(text));
    w_.lokRecord->setVisible(!text.empty());
}

void FileAdminWindow::showLog() {
    QStringList lines;
    for (const auto& l : logic_.log().lines()) lines << toQString(l);
    w_.log->setPlainText(lines.join('\n'));
    w_.log->moveCursor(QTextCursor::End);
}

void FileAdminWindow::showEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{w_.drives, w_.folders, w_.plainFiles,
                                                      w_.lokFiles, w_.encryptButton,
                                                      w_.decryptButton})
        w->setEnabled(enabled);
    if (enabled)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

bool FileAdminWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QListWidget*>(watched);
    if (list && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
        selectedRow(list) < 0 && list->count() > 0)
        list->setCurrentRow(std::max(0, list->currentRow()));
    return QDialog::eventFilter(watched, event);
}

void FileAdminWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    focusReturn_.reset();
}

void FileAdminWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) focusReturn_.emplace(this);
    // No larger than the screen, nor its smallest size either.
    const QSize room = roomOnScreen(this);
    setMinimumSize(kMinimumSize.boundedTo(room));
    if (placed_) return moveIntoScreen(this);
    placed_ = true;
    resize(size().boundedTo(room));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

}  // namespace qm
