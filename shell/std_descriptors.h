#pragma once
// A program started with standard input, output or error closed would hand
// that number to the next file it opens, and text meant for the log or a
// remark would land in that file: a result, say.

namespace qm {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call it
// first thing in main, before anything opens a file. False when /dev/null
// cannot be opened; the program must then end without writing anything.
bool openClosedStandardDescriptors();

}  // namespace qm
