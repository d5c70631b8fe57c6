// Reproducible packages: this source tree built twice, in two folders, as the
// README builds the package, gives the same .deb byte for byte, with a given
// SOURCE_DATE_EPOCH and without one (then the changelog's date is used); and
// that package satisfies lintian.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_command.h"
#include "temp_dir.h"

using namespace qm;

namespace {

struct Packages {
    std::string withEpoch, withoutEpoch;
};

// Configures and builds the programs in `build` and packages them twice.
Packages buildAndPackage(const TempDir& build) {
    Packages debs;
    const RunResult configure = runCommand(
        {QM_CMAKE, "-S", QM_SOURCE_DIR, "-B", build / "tree", "-G", QM_GENERATOR,
         "-DCMAKE_MAKE_PROGRAM=" QM_MAKE_PROGRAM, "-DCMAKE_CXX_COMPILER=" QM_CXX_COMPILER,
         "-DBUILD_TESTING=OFF", QM_WITH_GUI ? "-DQM_GUI=ON" : "-DQM_GUI=OFF"});
    EXPECT_EQ(configure.status, 0) << describe(configure);
    const RunResult make = runCommand({QM_CMAKE, "--build", build / "tree", "--parallel", "2"});
    EXPECT_EQ(make.status, 0) << describe(make);
    if (configure.status != 0 || make.status != 0) return debs;

    auto package = [&](const std::string& out, const std::string& epoch) {
        const RunResult r = runCommand(
            {QM_CPACK, "-G", "DEB", "--config", build / "tree/CPackConfig.cmake", "-B", out},
            {epoch});
        EXPECT_EQ(r.status, 0) << describe(r);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(out, ec))
            if (e.path().extension() == ".deb") return e.path().string();
        return std::string();
    };
    debs.withEpoch = package(build / "out-epoch", "SOURCE_DATE_EPOCH=1700000000");
    debs.withoutEpoch = package(build / "out-changelog", "SOURCE_DATE_EPOCH");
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

TEST(ReproduciblePackage, TwoBuildsInTwoFoldersGiveTheSameBytes) {
    TempDir first, second;
    const Packages a = buildAndPackage(first);
    ASSERT_FALSE(a.withEpoch.empty() || a.withoutEpoch.empty());
    const Packages b = buildAndPackage(second);
    ASSERT_FALSE(b.withEpoch.empty() || b.withoutEpoch.empty());

    EXPECT_TRUE(readFile(a.withEpoch) == readFile(b.withEpoch))
        << differences(a.withEpoch, b.withEpoch);
    EXPECT_TRUE(readFile(a.withoutEpoch) == readFile(b.withoutEpoch))
        << differences(a.withoutEpoch, b.withoutEpoch);
    // SOURCE_DATE_EPOCH (2023-11-14 22:13:20) is the time of every member.
    const RunResult list = runCommand({"dpkg-deb", "-c", a.withEpoch}, {"TZ=UTC"});
    EXPECT_NE(list.out.find(" 2023-11-14 22:13 ./usr/bin/lok\n"), std::string::npos) << list.out;

    std::string all;
    EXPECT_TRUE(lintianComplaints(a.withoutEpoch, &all).empty()) << all;
}

}  // namespace
