#pragma once
// The wording of every file error shell/ reports. People see these texts in
// message boxes, logs and lok's output, and existing users know them, so they
// stay exactly as they are.

#include <string>

namespace qm {

// `why` is the system's explanation (strerror), or a reason of our own.
inline std::string cannotOpenFile(const std::string& path, const std::string& why) {
    return "Cannot open file \"" + path + "\". " + why;
}
inline std::string cannotReadFile(const std::string& path, const std::string& why) {
    return "Cannot read file \"" + path + "\". " + why;
}
inline std::string cannotWriteFile(const std::string& path, const std::string& why) {
    return "Cannot write file \"" + path + "\". " + why;
}
inline std::string cannotCreateFile(const std::string& path, const std::string& why) {
    return "Cannot create file \"" + path + "\". " + why;
}
inline std::string cannotDeleteFile(const std::string& path, const std::string& why) {
    return "Cannot delete file \"" + path + "\". " + why;
}
inline std::string cannotCreateFolder(const std::string& path, const std::string& why) {
    return "Cannot create folder \"" + path + "\". " + why;
}
inline std::string changedWhileRead(const std::string& path) {
    return "The file \"" + path + "\" changed while it was being read.";
}
// Why a device, a FIFO, a socket or a folder is not read or replaced.
inline constexpr const char* kNotRegularFile = "Not a regular file";

// A whole file that could not be written back, e.g. the window placement.
inline std::string unableToWrite(const std::string& path) { return "Unable to write to " + path; }


}  // namespace qm
