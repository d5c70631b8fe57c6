#include "shell/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "shell/translation.h"

namespace qm {

namespace {

// Loaded into translators that live as long as the program; false when no
// folder has the catalogue for this locale.
bool load(const QString& name, const QStringList& folders) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    for (const QString& folder : folders)
        if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.release());
            return true;
        }
    return false;
}

std::string lookUp(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

void useQtCatalogues() { setTextLookup(&lookUp); }

void installTranslations() {
    const QString program = QCoreApplication::applicationDirPath();
    load(QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    if (load(QStringLiteral("quillmark"),
             {program + QStringLiteral("/translations"),
              program + QStringLiteral("/../share/quillmark/translations")}))
        useQtCatalogues();
}

}  // namespace qm
