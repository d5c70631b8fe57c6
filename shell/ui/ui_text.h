#pragma once
// A text of the catalogues' one context in the reader's language, for a
// window; the Qt-free layers use translated() (shell/translation.h).

#include <QCoreApplication>
#include <QString>

#include "shell/translation.h"

namespace qm {

inline QString uiText(const char* text) { return QCoreApplication::translate(kTextContext, text); }

}  // namespace qm
