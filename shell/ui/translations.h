#pragma once
// The program's catalogues and Qt's own for the system's language, loaded
// once at start.

namespace qm {

// Loads them for QLocale::system() from beside the program (a build tree),
// from share/quillmark/translations of its installation and from Qt's folder,
// then makes translated() use them. English needs nothing: the source texts
// are English.
void installTranslations();

// translated() answers from the translators installed in the application.
void useQtCatalogues();

}  // namespace qm
