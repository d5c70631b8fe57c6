// A packager's build of this source tree: `-DBUILD_TESTING=OFF` (CTest's
// switch) configures where GTest cannot be found at all and builds lok, with
// no test, benchmark or fuzz program among its targets.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "run_command.h"
#include "temp_dir.h"

using namespace qm;

namespace {

TEST(PackagerBuild, WithoutTheTestsNeedsNoGTestAndBuildsLok) {
    TempDir build;
    const RunResult configure = runCommand(
        {QM_CMAKE, "-S", QM_SOURCE_DIR, "-B", build.path(), "-G", QM_GENERATOR,
         "-DCMAKE_MAKE_PROGRAM=" QM_MAKE_PROGRAM, "-DCMAKE_CXX_COMPILER=" QM_CXX_COMPILER,
         "-DBUILD_TESTING=OFF", "-DQM_GUI=OFF",
         // As on a machine without them: find_package fails for both.
         "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"});
    ASSERT_EQ(configure.status, 0) << describe(configure);

    const std::string cache = readFile(build / "CMakeCache.txt");
    EXPECT_NE(cache.find("\nQM_BENCH:BOOL=OFF\n"), std::string::npos) << "benchmarks are opt-in";
    EXPECT_NE(cache.find("\nQM_WERROR:BOOL=OFF\n"), std::string::npos)
        << "another compiler's new warning does not stop a packager";

    const RunResult tests = runCommand({QM_CTEST, "--test-dir", build.path(), "-N"});
    EXPECT_NE(tests.out.find("Total Tests: 0"), std::string::npos) << describe(tests);
    const RunResult targets = runCommand({QM_CMAKE, "--build", build.path(), "--target", "help"});
    ASSERT_EQ(targets.status, 0) << describe(targets);
    EXPECT_NE(targets.out.find("\nlok: "), std::string::npos) << targets.out;
    // By the target's own name: the build folder's name may say "test".
    std::smatch extra;
    EXPECT_FALSE(std::regex_search(
        targets.out, extra,
        std::regex(R"((^|\n|/)[^\n:/ ]*(test|bench|fuzz)[^\n:/ ]*:)", std::regex::icase)))
        << "a target of the test suite: " << extra.str();

    const RunResult make =
        runCommand({QM_CMAKE, "--build", build.path(), "--target", "lok", "--parallel", "2"});
    ASSERT_EQ(make.status, 0) << describe(make);
    const RunResult version = runCommand({build / "cli/lok", "--version"});
    EXPECT_EQ(version.out, std::string("lok (Quillmark) ") + QM_VERSION + "\n")
        << describe(version);
}

}  // namespace
