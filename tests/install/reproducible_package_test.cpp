// Reproducible packages: two clones of this tree, in two folders of
// different depth, their files given different times, built as the README
// builds the package, give the same .deb byte for byte, with a given
// SOURCE_DATE_EPOCH and without one (then the last commit's time is used);
// that package satisfies lintian; and `dist` makes the same release tarball
// in both, of what is committed only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "temp_dir.h"

using namespace qm;
namespace fs = std::filesystem;

namespace {

// A commit has a name and a time; the test's own stand in for the caller's.
const std::vector<std::string> kGitEnv = {
    "GIT_AUTHOR_NAME=test", "GIT_AUTHOR_EMAIL=test@example.org",
    "GIT_COMMITTER_NAME=test", "GIT_COMMITTER_EMAIL=test@example.org"};

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The commit to build: the source tree as git knows it (uncommitted changes
// to its files included, so a change being tried is what gets tested).
std::string commitOfTheTree() {
    const RunResult stash = runCommand({"git", "-C", QM_SOURCE_DIR, "stash", "create"}, kGitEnv);
    if (stash.status == 0 && !trimmed(stash.out).empty()) return trimmed(stash.out);
    return trimmed(runCommand({"git", "-C", QM_SOURCE_DIR, "rev-parse", "HEAD"}).out);
}

void cloneAt(const std::string& commit, const std::string& where) {
    const RunResult clone = runCommand({"git", "clone", "-q", QM_SOURCE_DIR, where});
    ASSERT_EQ(clone.status, 0) << describe(clone);
    const RunResult checkout =
        runCommand({"git", "-C", where, "checkout", "-q", "--detach", commit});
    ASSERT_EQ(checkout.status, 0) << describe(checkout);
}

// Every file and folder of the clone (not its .git) dated `when`.
void redate(const std::string& root, fs::file_time_type when) {
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->path().filename() == ".git") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_symlink()) fs::last_write_time(it->path(), when);
    }
}

struct Packages {
    std::string withEpoch, withoutEpoch;
};

// Configures and builds the programs of the clone `source` in `build`,
// without SOURCE_DATE_EPOCH, and packages them twice.
Packages buildAndPackage(const std::string& source, const std::string& build) {
    Packages debs;
    const RunResult configure = runCommand(
        {QM_CMAKE, "-S", source, "-B", build, "-G", QM_GENERATOR,
         "-DCMAKE_MAKE_PROGRAM=" QM_MAKE_PROGRAM, "-DCMAKE_CXX_COMPILER=" QM_CXX_COMPILER,
         "-DBUILD_TESTING=OFF", QM_WITH_GUI ? "-DQM_GUI=ON" : "-DQM_GUI=OFF"},
        {"SOURCE_DATE_EPOCH"});
    EXPECT_EQ(configure.status, 0) << describe(configure);
    const RunResult make =
        runCommand({QM_CMAKE, "--build", build, "--parallel", "2"}, {"SOURCE_DATE_EPOCH"});
    EXPECT_EQ(make.status, 0) << describe(make);
    if (configure.status != 0 || make.status != 0) return debs;

    auto package = [&](const std::string& out, const std::string& epoch) {
        const RunResult r = runCommand(
            {QM_CPACK, "-G", "DEB", "--config", build + "/CPackConfig.cmake", "-B", out}, {epoch});
        EXPECT_EQ(r.status, 0) << describe(r);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec))
            if (e.path().extension() == ".deb") return e.path().string();
        return std::string();
    };
    debs.withEpoch = package(build + "/out-epoch", "SOURCE_DATE_EPOCH=1700000000");
    debs.withoutEpoch = package(build + "/out-commit", "SOURCE_DATE_EPOCH");
    return debs;
}

// Which members of two packages differ, for the failure message.
std::string differences(const std::string& a, const std::string& b) {
    TempDir t;
    runCommand({"dpkg-deb", "-R", a, t / "a"});
    runCommand({"dpkg-deb", "-R", b, t / "b"});
    const RunResult diff = runCommand({"diff", "-rq", t / "a", t / "b"});
    return diff.out.empty() ? "only the archive itself (member order, times or owners)" : diff.out;
}

std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.insert(line);
    return out;
}

// `dist` in two configured clones, the second with a file git does not track
// and a change not committed: the same tarball from both, holding the
// commit's files (less debian/) and nothing else.
void expectTheSameDistOfTheCommit(const std::string& a, const std::string& buildA,
                                  const std::string& b, const std::string& buildB) {
    writeFile(b + "/untracked.txt", "not in any commit\n");
    writeFile(b + "/README.md", readFile(b + "/README.md") + "an uncommitted line\n");
    const std::string name = "quillmark-" QM_VERSION;
    for (const std::string& build : {buildA, buildB}) {
        const RunResult r = runCommand({QM_CMAKE, "--build", build, "--target", "dist"});
        ASSERT_EQ(r.status, 0) << describe(r);
    }
    const std::string fromA = buildA + "/" + name + ".tar.xz", fromB = buildB + "/" + name + ".tar.xz";
    EXPECT_TRUE(readFile(fromA) == readFile(fromB)) << "the two tarballs differ";

    const RunResult listed = runCommand({"tar", "-tJf", fromB});
    ASSERT_EQ(listed.status, 0) << describe(listed);
    std::set<std::string> want, files;
    // debian/ is the Debian source package's own part, not upstream's.
    for (const auto& f : lines(runCommand({"git", "-C", a, "ls-files"}).out))
        if (!f.starts_with("debian/")) want.insert(name + "/" + f);
    for (const auto& f : lines(listed.out))
        if (f.back() != '/') files.insert(f);
    EXPECT_EQ(files, want);
    const RunResult readme = runCommand({"tar", "-xJOf", fromB, name + "/README.md"});
    EXPECT_TRUE(readme.out == readFile(a + "/README.md")) << "an uncommitted change went in";
}

TEST(ReproduciblePackage, TwoClonesInTwoFoldersAtTwoTimesGiveTheSameBytes) {
    const RunResult inGit = runCommand({"git", "-C", QM_SOURCE_DIR, "rev-parse", "--git-dir"});
    if (inGit.status != 0) GTEST_SKIP() << "the source tree is not a git checkout";
    const std::string commit = commitOfTheTree();
    ASSERT_FALSE(commit.empty());

    TempDir top;
    const std::string a = top / "a/quillmark", b = top / "elsewhere/deeper/quillmark-clone";
    ASSERT_NO_FATAL_FAILURE(cloneAt(commit, a));
    ASSERT_NO_FATAL_FAILURE(cloneAt(commit, b));
    redate(b, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));

    const Packages first = buildAndPackage(a, top / "a/build");
    ASSERT_FALSE(first.withEpoch.empty() || first.withoutEpoch.empty());
    const Packages second = buildAndPackage(b, top / "elsewhere/b");
    ASSERT_FALSE(second.withEpoch.empty() || second.withoutEpoch.empty());

    EXPECT_TRUE(readFile(first.withEpoch) == readFile(second.withEpoch))
        << differences(first.withEpoch, second.withEpoch);
    EXPECT_TRUE(readFile(first.withoutEpoch) == readFile(second.withoutEpoch))
        << differences(first.withoutEpoch, second.withoutEpoch);

    // SOURCE_DATE_EPOCH (2023-11-14 22:13:20) is the time of every member;
    // without it, the commit's.
    const RunResult list = runCommand({"dpkg-deb", "-c", first.withEpoch}, {"TZ=UTC"});
    EXPECT_NE(list.out.find(" 2023-11-14 22:13 ./usr/bin/lok\n"), std::string::npos) << list.out;
    const std::string commitTime = trimmed(
        runCommand({"git", "-C", a, "log", "-1", "--format=%cd", "--date=format-local:%Y-%m-%d %H:%M"},
                   {"TZ=UTC"})
            .out);
    const RunResult listCommit = runCommand({"dpkg-deb", "-c", first.withoutEpoch}, {"TZ=UTC"});
    EXPECT_NE(listCommit.out.find(" " + commitTime + " ./usr/bin/lok\n"), std::string::npos)
        << commitTime << "\n" << listCommit.out;

    std::string all;
    EXPECT_TRUE(lintianComplaints(first.withoutEpoch, &all).empty()) << all;

    expectTheSameDistOfTheCommit(a, top / "a/build", b, top / "elsewhere/b");
}

}  // namespace
