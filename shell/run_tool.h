#pragma once
// Other programs the desktop integration asks for a favour.

#include <string>
#include <vector>

namespace qm {

// Runs a tool found in $PATH with the arguments as they are (no shell),
// output discarded. False when the tool is absent or fails.
[[nodiscard]] bool runTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace qm
