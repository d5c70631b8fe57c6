// Writes the Dolphin service menus and Nemo actions the package installs
// system-wide, from the same code that writes them per user:
//   write_system_files OUTDIR PROGRAM

#include <cstdio>

#include "shell/desktop_entry.h"
#include "shell/file_ops.h"
#include "shell/file_manager_actions.h"
#include "shell/paths.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR PROGRAM\n", argv[0]);
        return 2;
    }
    const auto files = qm::FileManagerActions(argv[2]).systemFiles();
    if (files.empty()) {
        std::fprintf(stderr, "%s: the program path cannot go into the actions\n", argv[0]);
        return 1;
    }
    for (const auto& f : files) {
        const auto written = qm::writeXdgFile(qm::joinPath(argv[1], f.path), f.content, f.mode);
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", argv[0], written.error.c_str());
            return 1;
        }
    }
    return 0;
}
