#include "shell/ui/drop_target.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace qm {

namespace {

// Copy when offered, else link; never move. Qt::IgnoreAction when neither.
Qt::DropAction Effect(Qt::DropActions offered) {
    if (offered & Qt::CopyAction) return Qt::CopyAction;
    if (offered & Qt::LinkAction) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

}  // namespace

TDropFileTarget::TDropFileTarget(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DropFileTarget1"));
}

void TDropFileTarget::SetTarget(QWidget* target) {
    if (target_) target_->removeEventFilter(this);
    target_ = target;
    if (!target) return;
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

std::vector<std::string> TDropFileTarget::FilesOf(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

bool TDropFileTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            Qt::DropAction effect = Effect(e->possibleActions());
            if (effect == Qt::IgnoreAction || FilesOf(e->mimeData()).empty()) {
                e->ignore();
            } else {
                e->setDropAction(effect);
                e->accept();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            Qt::DropAction effect = Effect(e->possibleActions());
            std::vector<std::string> files = FilesOf(e->mimeData());
            if (effect == Qt::IgnoreAction || files.empty()) {
                e->ignore();
                return true;
            }
            e->setDropAction(effect);
            e->accept();
            Files = files;
            QTimer::singleShot(0, this, [this, files] {
                if (OnDrop) OnDrop(files);
            });
            return true;
        }
        default:
            return false;
    }
}

}  // namespace qm
