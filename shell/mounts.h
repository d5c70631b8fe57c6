#pragma once
// The mounted file systems, as /proc/self/mounts tells them, seen as places
// a person browses.

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The text of /proc/self/mounts; empty when it cannot be read.
std::string readMounts();

// What the drive chooser lists on Linux, from the text of /proc/self/mounts:
// the root, the home folder, then, sorted, every other mount point of a disk,
// a removable medium or a network share, each once; the system's own mounts
// (/proc, /sys, /dev, /run but for /run/media, /boot, /snap, /var/lib) are
// left out.
std::vector<std::string> browsableMountPoints(std::string_view mounts, const std::string& home);

// The entry of places that holds folder (the longest one that is it or one
// of its parents), or "/" when none does.
std::string placeOf(const std::vector<std::string>& places, const std::string& folder);

}  // namespace qm
