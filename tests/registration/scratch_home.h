#pragma once
// A throw-away home for registration tests: HOME, XDG_DATA_HOME and
// XDG_CONFIG_HOME point into a fresh folder, desktop-session variables are
// cleared so the freedesktop tools take their generic paths, and `program` is
// a small script that records its arguments.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>


extern char** environ;

namespace qm {

namespace fs = std::filesystem;

struct ToolResult {
    int status = -1;
    std::string out;
};

// Runs argv without a shell, stdout and stderr captured together.
inline ToolResult runCapture(const std::vector<std::string>& argv) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipefd[1]);
    ToolResult result;
    char buf[4096];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) result.out.append(buf, n);
    close(pipefd[0]);
    if (rc != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Every file below a folder, as paths relative to it, sorted.
inline std::vector<std::string> filesBelow(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         ++it)
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

class ScratchHome : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "qm-reg-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root = templ;
        data = root / "data";
        config = root / "config";
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        for (const char* v : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                              "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS"})
            unsetenv(v);
        argvFile = root / "argv.txt";
        setenv("QM_ARGV_FILE", argvFile.c_str(), 1);
        program = makeProgram(root / "bin" / "quillmark");
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // An executable at path that writes its $0 and arguments, one a line.
    std::string makeProgram(const fs::path& path) {
        spit(path, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$QM_ARGV_FILE.tmp\"\n"
                   "mv \"$QM_ARGV_FILE.tmp\" \"$QM_ARGV_FILE\"\n");
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    // Starts a desktop entry as a desktop would (GLib) and returns the
    // recorded $0 and arguments.
    std::vector<std::string> launch(const fs::path& entry, const std::vector<std::string>& files = {}) {
        fs::remove(argvFile);
        std::vector<std::string> cmd{"gio", "launch", entry.string()};
        cmd.insert(cmd.end(), files.begin(), files.end());
        ToolResult r = runCapture(cmd);
        EXPECT_EQ(r.status, 0) << r.out;
        if (r.status != 0) return {};
        // The launcher returns once the program is spawned, not when it ends.
        for (int i = 0; i < 500 && !fs::exists(argvFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string text = slurp(argvFile);
        // A recorded argument may itself hold line breaks; the test paths that
        // do are compared whole.
        return splitLines(text);
    }

    static void expectValid(const fs::path& entry) {
        ToolResult r = runCapture({"desktop-file-validate", entry.string()});
        EXPECT_EQ(r.status, 0) << entry << "\n" << r.out << "\n" << slurp(entry);
        EXPECT_EQ(r.out, "") << entry;
    }

    fs::path root, data, config, argvFile;
    std::string program;
};

}  // namespace qm
