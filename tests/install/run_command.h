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

namespace qm {

struct RunResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs argv (searched in PATH) with stdin from /dev/null. `env` entries
// "NAME=VALUE" set a variable, a bare "NAME" removes it.
inline RunResult runCommand(const std::vector<std::string>& argv,
                            const std::vector<std::string>& env = {}, const std::string& cwd = {}) {
    TempDir capture;
    const std::string out = capture / "out", err = capture / "err";
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int n = ::open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || n < 0) _exit(127);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) _exit(127);
        ::dup2(n, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        for (const auto& v : env) {
            const auto eq = v.find('=');
            if (eq == std::string::npos)
                ::unsetenv(v.c_str());
            else
                ::setenv(v.substr(0, eq).c_str(), v.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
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
