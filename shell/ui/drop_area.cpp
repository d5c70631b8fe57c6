#include "shell/ui/drop_area.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace qm {

namespace {

// Copy when offered, else link; never move. Qt::IgnoreAction when neither.
Qt::DropAction effectFor(Qt::DropActions offered) {
    if (offered & Qt::CopyAction) return Qt::CopyAction;
    if (offered & Qt::LinkAction) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

}  // namespace

DropArea::DropArea(QObject* parent) : QObject(parent) {}

void DropArea::setTarget(QWidget* target) {
    if (target_) target_->removeEventFilter(this);
    target_ = target;
    if (!target) return;
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

std::vector<std::string> DropArea::filesOf(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

bool DropArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            Qt::DropAction effect = effectFor(e->possibleActions());
            if (effect == Qt::IgnoreAction || filesOf(e->mimeData()).empty()) {
                e->ignore();
            } else {
                e->setDropAction(effect);
                e->accept();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            Qt::DropAction effect = effectFor(e->possibleActions());
            std::vector<std::string> files = filesOf(e->mimeData());
            if (effect == Qt::IgnoreAction || files.empty()) {
                e->ignore();
                return true;
            }
            e->setDropAction(effect);
            e->accept();
            QTimer::singleShot(0, this, [this, files] {
                if (onDrop) onDrop(files);
            });
            return true;
        }
        default:
            return false;
    }
}

}  // namespace qm
