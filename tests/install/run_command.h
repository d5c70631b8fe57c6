#pragma once
// Running the installed programs and the packaging tools from the install
// tests, and what lintian says about a package.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "tests/support/process.h"

namespace qm {

using RunResult = ProcessResult;

// Runs argv (searched in PATH) with stdin from /dev/null. `env` entries
// "NAME=VALUE" set a variable, a bare "NAME" removes it.
inline RunResult runCommand(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env = {}, const std::string& cwd = {}) {
    ProcessOptions options;
    options.cwd = cwd;
    options.searchPath = true;
    for (const auto& v : env) {
        const auto eq = v.find('=');
        if (eq == std::string::npos) options.env.emplace_back(v, std::nullopt);
        else options.env.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    }
    return runProcess(argv, options);
}

inline std::string describe(const RunResult& r) {
    return "status " + std::to_string(r.status) + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

// lintian --pedantic -I on a package: the lines of its findings that are
// errors, warnings, or infos other than a spelling "error" in a binary. The
// optimiser stores some texts as 8- and 16-byte pieces ("Files not proces"
// + "sed"), which lintian reads as misspelt words; every other info, the
// hardening ones among them, counts.
inline std::vector<std::string> lintianComplaints(const std::string& deb, std::string* all) {
    const RunResult r = runCommand({"lintian", "--pedantic", "-I", "--no-tag-display-limit", deb},
                                   {"LC_ALL=C.UTF-8"});
    *all = describe(r);
    std::vector<std::string> complaints;
    if (r.status != 0 && r.out.empty()) {
        complaints.push_back("lintian did not run: " + describe(r));
        return complaints;
    }
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.find("spelling-error-in-binary") != std::string::npos) continue;
        complaints.push_back(line);
    }
    return complaints;
}

}  // namespace qm
