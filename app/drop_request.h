#pragma once
// "quillmark --drop FILE..." and "quillmark --drop-uris URI...": the files a
// file manager's Encrypt or Decrypt entry hands over, processed as one drop
// on the drop target of the running copy (or of this start, which then stays
// in the tray). Every argument after the option is a file, whatever it looks
// like.

#include <optional>
#include <string>
#include <vector>

namespace qm {

inline constexpr const char* kDropOption = "--drop";
inline constexpr const char* kDropUrisOption = "--drop-uris";

struct DropRequest {
    std::vector<std::string> files;  // absolute paths
    std::vector<std::string> refused;  // URIs that name no local file
};

// The request when the first argument is --drop or --drop-uris; relative
// paths are taken from `currentFolder`.
std::optional<DropRequest> dropRequest(const std::vector<std::string>& arguments,
                                       const std::string& currentFolder);

}  // namespace qm
