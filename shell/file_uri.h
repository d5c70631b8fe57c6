#pragma once
// File URIs, as drags and file managers hand files over.

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The local path a file URI names ("file:///a%20b", "file://localhost/a",
// "file:/a"), as its bytes: as Nemo hands the selection over and as a drag
// lists its files; nullopt for another scheme, a remote host, a malformed
// escape or an escaped NUL.
std::optional<std::string> pathFromFileUri(std::string_view uri);

}  // namespace qm
