#include "shell/ui/drop_area.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include "shell/file_uri.h"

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
    // The list's own bytes: a name that is not UTF-8 is escaped there byte by
    // byte, and would lose those bytes on its way through QUrl and QString.
    QByteArray list = data->data(QStringLiteral("text/uri-list"));
    while (list.endsWith('\0')) list.chop(1);
    for (const QByteArray& entry : list.split('\n')) {
        const QByteArray line = entry.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;  // RFC 2483 comments
        const auto path = pathFromFileUri(std::string_view(line.constData(), size_t(line.size())));
        if (path && !path->empty()) files.push_back(*path);
    }
    return files;
}

void DropArea::hover(Hover state, const std::string& why) {
    if (state == hover_) return;
    hover_ = state;
    if (onHover) onHover(state, why);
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
                return true;
            }
            if (const std::string why = refused(); !why.empty()) {
                // Taken in, so that the leave arrives and the highlight goes,
                // but not droppable: the pointer shows it cannot be dropped.
                if (event->type() == QEvent::DragEnter) e->acceptProposedAction();
                e->setDropAction(Qt::IgnoreAction);
                if (event->type() == QEvent::DragMove) e->ignore();
                hover(Hover::Refusing, why);
                return true;
            }
            e->setDropAction(effect);
            e->accept();
            hover(Hover::Accepting);
            return true;
        }
        case QEvent::DragLeave:
            hover(Hover::None);
            return false;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            hover(Hover::None);
            Qt::DropAction effect = effectFor(e->possibleActions());
            std::vector<std::string> files = filesOf(e->mimeData());
            if (effect == Qt::IgnoreAction) {
                e->ignore();
                return true;
            }
            if (files.empty()) {
                // It held files as it moved over us, or it would not have
                // been let go here: they are gone, and nothing says so but us.
                e->ignore();
                QTimer::singleShot(0, this, [this] {
                    if (onLost) onLost();
                });
                return true;
            }
            if (const std::string why = refused(); !why.empty()) {
                e->ignore();
                QTimer::singleShot(0, this, [this, why, files] {
                    if (onRefused) onRefused(why, files);
                });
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
