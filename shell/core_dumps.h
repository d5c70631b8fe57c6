#pragma once
// Passphrases sit in memory while the programs run; a core dump would write
// them to disk, where anyone who may read the dump finds them.

namespace qm {

// Turns off core dumps of this process for good: not dumpable (which also
// keeps other processes of the user from attaching), core size 0.
void disableCoreDumps();

}  // namespace qm
