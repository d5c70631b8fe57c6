#include "app/drop_request.h"

#include "shell/file_uri.h"
#include "shell/paths.h"

namespace qm {

std::optional<DropRequest> dropRequest(const std::vector<std::string>& arguments,
                                       const std::string& currentFolder) {
    if (arguments.empty() || (arguments[0] != kDropOption && arguments[0] != kDropUrisOption))
        return std::nullopt;
    const bool uris = arguments[0] == kDropUrisOption;
    DropRequest request;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string path = arguments[i];
        if (uris) {
            const auto local = pathFromFileUri(path);
            if (!local) {
                request.refused.push_back(path);
                continue;
            }
            path = *local;
        }
        if (path.empty()) continue;
        if (path[0] != '/') path = joinPath(currentFolder, path);
        request.files.push_back(path);
    }
    return request;
}

}  // namespace qm
