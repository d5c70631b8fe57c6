#pragma once
// The extended attribute that carries a .lok file's record (app/record.h).
// Read and set on an open file, so that a result has its record before it
// is named and a named .lok file has the whole record or none.

#include <optional>
#include <string>
#include <string_view>

#include "shell/result.h"

namespace qm {

inline constexpr const char* kRecordAttribute = "user.quillmark.record";

// The attribute's bytes, or nullopt when the file has none (or its file
// system keeps no user attributes). An error only when it could not be read.
Result<std::optional<std::string>> readRecordAttribute(int fd);
Result<std::optional<std::string>> readRecordAttribute(const std::string& path);

// Sets the attribute. The value is false when the file system keeps no user
// attributes (vfat, exFAT, some network shares): nothing was set, and that
// is no error.
Result<bool> writeRecordAttribute(int fd, std::string_view bytes);

}  // namespace qm
