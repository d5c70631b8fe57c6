#pragma once
// How much of its screen a window may take: a window larger than the room
// its screen has would run off it, its buttons out of reach.

#include <QScrollArea>
#include <QSize>

class QWidget;

namespace qm {

// The screen's available area, less the frame the desktop adds around the
// window (a title bar's guess while the window has no frame yet).
QSize roomOnScreen(const QWidget* window);

// Moves the window's frame inside its screen's available area, its top left
// corner first where it is larger.
void moveIntoScreen(QWidget* window);

// A scroll area as large as what it shows (QScrollArea's own size hint
// stops at a few dozen lines): the window around it is made no larger than
// its screen, and the area scrolls what is left.
class WholeScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override;
};

}  // namespace qm
