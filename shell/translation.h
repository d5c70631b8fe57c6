#pragma once
// Texts a person reads, in their language. The Qt-free layers compose them
// through translated(); the desktop installs the catalogues' lookup at its
// start, and lok and the tests keep the English source texts byte for byte.
//
// Every text lives in the catalogues' one context, "Quillmark": a constant is
// marked where it is defined with QT_TRANSLATE_NOOP("Quillmark", "..."), which
// lupdate reads by its name, and looked up where it is used.

#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace qm {

inline constexpr const char* kTextContext = "Quillmark";

// A catalogue's lookup: the text in the reader's language, or the text itself.
using TextLookup = std::string (*)(const char* context, const char* text);

// Installed once, before any thread that composes texts starts; lookups then
// come from any thread.
void setTextLookup(TextLookup lookup);

// The text, in the installed catalogue's language when it has it.
std::string translated(const char* text);

// The pattern with %1, %2, ... replaced by the arguments in order. A
// translation may put them in another order.
std::string withArgs(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace qm
