#include "shell/ui/accessible_roles.h"

#include <QAccessibleWidget>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>

#include "shell/ui/ui_text.h"

namespace qm {

namespace {

constexpr const char* kRoleProperty = "qmAccessibleRole";
//: What a screen reader calls the part of a list or log that holds its scroll bar.
constexpr char kVerticalScrollBar[] = QT_TRANSLATE_NOOP("Quillmark", "Vertical scroll bar");
//: What a screen reader calls the part of a list or log that holds its scroll bar.
constexpr char kHorizontalScrollBar[] = QT_TRANSLATE_NOOP("Quillmark", "Horizontal scroll bar");

// A widget that acts as a button; both of its actions open its menu.
class ButtonLike : public QAccessibleWidget {
public:
    explicit ButtonLike(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}
    QStringList actionNames() const override {
        return {pressAction(), showMenuAction(), setFocusAction()};
    }
    void doAction(const QString& action) override {
        if (action != pressAction() && action != showMenuAction())
            return QAccessibleWidget::doAction(action);
        QWidget* w = widget();
        const QPoint at(w->width() / 2, w->height() / 2);
        QCoreApplication::postEvent(
            w, new QContextMenuEvent(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at)));
    }
};

// The parts a scroll area adds around what it shows: named for what they
// hold, so that a screen reader's walk meets nothing nameless.
QString scrollAreaPart(const QWidget* w) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    if (!area) return {};
    const QString name = w->objectName();
    if (name == QLatin1String("qt_scrollarea_viewport"))
        return area->accessibleName();
    if (name == QLatin1String("qt_scrollarea_vcontainer"))
        return uiText(kVerticalScrollBar);
    if (name == QLatin1String("qt_scrollarea_hcontainer"))
        return uiText(kHorizontalScrollBar);
    return {};
}

QAccessibleInterface* programRoles(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    const QVariant role = w->property(kRoleProperty);
    if (role.isValid()) {
        if (role.toInt() == QAccessible::Button) return new ButtonLike(w);
        return new QAccessibleWidget(w, QAccessible::Role(role.toInt()));
    }
    if (className != QLatin1String("QWidget")) return nullptr;
    if (w->isWindow())
        return new QAccessibleWidget(
            w, w->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    const QString part = scrollAreaPart(w);
    if (!part.isEmpty()) return new QAccessibleWidget(w, QAccessible::Grouping, part);
    return nullptr;
}

}  // namespace

void installAccessibleRoles() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(programRoles);
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRoleProperty, int(role));
    // Qt keeps the interface it made as the widget was built (its first
    // change event asks for it, bridge or not), with Qt's role: made anew on
    // the next question, with this one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        if (made->role() != role) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace qm
