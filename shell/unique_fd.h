#pragma once
// The program's descriptor owner lives with the cipher's file code, the
// lowest layer that opens files.

#include "cipher/descriptor.h"

namespace qm {
using cipher::UniqueFd;
}  // namespace qm
