#pragma once
// The wording of every file error shell/ reports. People see these texts in
// message boxes, logs and lok's output, and existing users know them, so they
// stay exactly as they are in English; the desktop shows them in the
// reader's language.

#include <string>

#include "shell/translation.h"

namespace qm {

// `why` is the system's explanation (strerror), or a reason of our own.
//: %1 is a file's path, %2 the reason, a sentence of its own.
inline constexpr char kCannotOpenFile[] = QT_TRANSLATE_NOOP("Quillmark", "Cannot open file \"%1\". %2");
//: %1 is a file's path, %2 the reason, a sentence of its own.
inline constexpr char kCannotReadFile[] = QT_TRANSLATE_NOOP("Quillmark", "Cannot read file \"%1\". %2");
//: %1 is a file's path, %2 the reason, a sentence of its own.
inline constexpr char kCannotWriteFile[] = QT_TRANSLATE_NOOP("Quillmark", "Cannot write file \"%1\". %2");
//: %1 is a file's path, %2 the reason, a sentence of its own.
inline constexpr char kCannotCreateFile[] = QT_TRANSLATE_NOOP("Quillmark", "Cannot create file \"%1\". %2");
//: %1 is a file's path, %2 the reason, a sentence of its own.
inline constexpr char kCannotDeleteFile[] = QT_TRANSLATE_NOOP("Quillmark", "Cannot delete file \"%1\". %2");
//: %1 is a folder's path, %2 the reason, a sentence of its own.
inline constexpr char kCannotCreateFolder[] =
    QT_TRANSLATE_NOOP("Quillmark", "Cannot create folder \"%1\". %2");
//: %1 is a file's path.
inline constexpr char kChangedWhileRead[] =
    QT_TRANSLATE_NOOP("Quillmark", "The file \"%1\" changed while it was being read.");
//: %1 is a file's full path.
inline constexpr char kUnableToWrite[] = QT_TRANSLATE_NOOP("Quillmark", "Unable to write to %1");

inline std::string cannotOpenFile(const std::string& path, const std::string& why) {
    return withArgs(translated(kCannotOpenFile), {path, why});
}
inline std::string cannotReadFile(const std::string& path, const std::string& why) {
    return withArgs(translated(kCannotReadFile), {path, why});
}
inline std::string cannotWriteFile(const std::string& path, const std::string& why) {
    return withArgs(translated(kCannotWriteFile), {path, why});
}
inline std::string cannotCreateFile(const std::string& path, const std::string& why) {
    return withArgs(translated(kCannotCreateFile), {path, why});
}
inline std::string cannotDeleteFile(const std::string& path, const std::string& why) {
    return withArgs(translated(kCannotDeleteFile), {path, why});
}
inline std::string cannotCreateFolder(const std::string& path, const std::string& why) {
    return withArgs(translated(kCannotCreateFolder), {path, why});
}
inline std::string changedWhileRead(const std::string& path) {
    return withArgs(translated(kChangedWhileRead), {path});
}
// Why a device, a FIFO, a socket or a folder is not read or replaced; the
// reason of the messages above, looked up where it is given.
inline constexpr const char* kNotRegularFile = QT_TRANSLATE_NOOP("Quillmark", "Not a regular file");

// Where the user's own files go is unknown: neither the XDG variable nor HOME
// is set.
inline constexpr char kNoConfigFolder[] = QT_TRANSLATE_NOOP(
    "Quillmark", "The configuration folder is unknown: neither XDG_CONFIG_HOME nor HOME is set.");
inline constexpr char kNoDataFolder[] = QT_TRANSLATE_NOOP(
    "Quillmark", "The data folder is unknown: neither XDG_DATA_HOME nor HOME is set.");
// A file name that is no text a desktop entry can show.
inline constexpr char kNameNotText[] =
    QT_TRANSLATE_NOOP("Quillmark", "Its name is not text that a desktop entry can carry.");
inline constexpr char kNoDesktopFolder[] =
    QT_TRANSLATE_NOOP("Quillmark", "The desktop folder is unknown.");

// A whole file that could not be written back, e.g. the window placement.
inline std::string unableToWrite(const std::string& path) {
    return withArgs(translated(kUnableToWrite), {path});
}

}  // namespace qm
