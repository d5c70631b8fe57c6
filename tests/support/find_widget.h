#pragma once
// Finds a window's control as its users do: by what a screen reader says of
// it (its accessible name, access-key marks left out, and its role), never
// by an object name a redesign may drop.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QWidget>

namespace qm {

// What a screen reader calls `w`; empty when it has no interface.
inline QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The one control under `root` in `role` whose name `matches`; nullptr, and
// a test failure naming `what`, when there is none or more than one.
template <class T = QWidget, class Matches>
T* findWhere(QWidget* root, QAccessible::Role role, Matches matches, const QString& what) {
    T* found = nullptr;
    int count = 0;
    for (T* w : root->findChildren<T*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->role() != role || !matches(a->text(QAccessible::Name))) continue;
        found = w;
        ++count;
    }
    if (count != 1) {
        ADD_FAILURE() << count << " controls " << what.toStdString() << " (role 0x" << std::hex
                      << int(role) << std::dec << ") in " << root->windowTitle().toStdString();
        return nullptr;
    }
    return found;
}

// The one control under `root` named `name` in `role`.
template <class T = QWidget>
T* findByName(QWidget* root, const QString& name, QAccessible::Role role) {
    return findWhere<T>(
        root, role, [&](const QString& n) { return n == name; }, "named \"" + name + "\"");
}

// By the caption a user reads on a button, box or radio button: the same
// text with its access-key mark (`&`) in place.
template <class T>
T* findByCaption(QWidget* root, const QString& caption, QAccessible::Role role) {
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
        name += caption[i];
    }
    return findByName<T>(root, name, role);
}

}  // namespace qm
