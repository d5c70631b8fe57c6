#pragma once
// A catalogue that wraps every text of the program's context in ⟦ ⟧, so a
// test sees which texts a window shows without looking them up: a text that
// reaches the screen unwrapped is missing from the catalogues.

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTranslator>
#include <QWidget>

#include "shell/translation.h"
#include "shell/ui/translations.h"

namespace qm {

class PseudoTranslation : public QTranslator {
public:
    PseudoTranslation() {
        QCoreApplication::installTranslator(this);
        useQtCatalogues();
    }
    ~PseudoTranslation() override {
        setTextLookup(nullptr);
        QCoreApplication::removeTranslator(this);
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, kTextContext) != 0 || !source || !*source) return {};
        return QStringLiteral("⟦") + QString::fromUtf8(source) + QStringLiteral("⟧");
    }

    static bool wrapped(const QString& text) {
        return text.contains(QStringLiteral("⟦")) && text.contains(QStringLiteral("⟧"));
    }

    // The texts `window` shows (title, labels, buttons, group titles, menu
    // items, tooltips, accessible names) that did not come from the
    // catalogue, but for those in `plain` (a name, a path).
    static QStringList untranslated(QWidget* window, const QStringList& plain = {}) {
        QStringList texts{window->windowTitle()};
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
            if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
            if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
            texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        }
        for (QMenu* m : window->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (!a->isSeparator()) texts << a->text();
        QStringList out;
        for (const QString& t : texts)
            if (!t.isEmpty() && !wrapped(t) && !plain.contains(t) && !isAddress(t) &&
                !out.contains(t))
                out << t;
        return out;
    }
    // The wrapped labels of a shown `window` too short for their lines: the
    // end of their text is cut off.
    static QStringList clippedLabels(QWidget* window) {
        QStringList out;
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisible() && l->wordWrap() && l->height() < l->heightForWidth(l->width()))
                out << l->text();
        return out;
    }
    // Printable in a test's failure.
    static std::string joined(const QStringList& texts) {
        return texts.join(QStringLiteral(" | ")).toStdString();
    }

private:
    // A link's target, which a tooltip shows as it is.
    static bool isAddress(const QString& text) {
        return text.contains(QStringLiteral("://")) || text.startsWith(QStringLiteral("man:"));
    }
};

}  // namespace qm
