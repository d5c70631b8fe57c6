#pragma once
// Passphrases are Windows-1252 bytes; windows show them as text.

#include <QString>
#include <string>

#include "cipher/codepage.h"

namespace qm {

inline QString fromWindows1252(const std::string& bytes) {
    return QString::fromStdString(qm::cipher::win1252ToUtf8(bytes));
}

}  // namespace qm
