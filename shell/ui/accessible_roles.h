#pragma once
// What assistive technology is told a widget is, where Qt's own guess says
// nothing: a plain QWidget window is "filler" to a screen reader, the parts
// Qt adds inside a scroll area are nameless fillers, and a picture that acts
// as a button is an image.

#include <QAccessible>

class QWidget;

namespace qm {

// Installs the program's roles; once per application, after it is made.
void installAccessibleRoles();

// `widget` is shown to assistive technology as `role`. A Button presses and
// opens its menu as the keyboard's menu key does (a context menu event).
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

}  // namespace qm
