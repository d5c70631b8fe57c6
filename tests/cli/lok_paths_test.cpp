// lok takes a path as the kernel resolves it: "link/../doc" is the doc
// beside the link's target, never the doc beside the link.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lok_runner.h"

using namespace qm;
namespace fs = std::filesystem;

namespace {

struct Expect {
    enum Kind { Absent, Holds, DecryptsTo } kind;
    std::string path;  // under the scratch folder
    std::string text;
};

TEST(LokPaths, DotDotAfterALinkIsTheKernelsAndNeverTakenOutAsText) {
    ScratchDir dir("lok_dotdot");
    // work/link -> ../far/real: from work, link/.. is far, not work.
    auto reset = [&] {
        fs::remove_all(dir / "work");
        fs::remove_all(dir / "far");
        fs::create_directories(dir / "work");
        fs::create_directories(dir / "far/real");
        fs::create_directory_symlink("../far/real", dir / "work/link");
        writeKey(dir / "work/key", "dotdot");
        writeFile(dir / "work/doc", "near doc");
        writeFile(dir / "far/doc", "far doc");
        writeFile(dir / "work/out.lok", "unrelated");
        ASSERT_EQ(runLok({"encrypt", "-p", "4=key", "-o", "../far/x.lok", "doc"}, dir / "work").status, 0);
    };
    struct Case {
        std::vector<std::string> args;
        std::vector<Expect> after;
    };
    const Case cases[] = {
        {{"process", "--delete-original", "link/../doc"},
         {{Expect::Absent, "far/doc", ""},
          {Expect::DecryptsTo, "far/doc.lok", "far doc"},
          {Expect::Holds, "work/doc", "near doc"},
          {Expect::Absent, "work/doc.lok", ""}}},
        {{"encrypt", "-o", "link/../out.lok", "doc"},
         {{Expect::Holds, "work/out.lok", "unrelated"},
          {Expect::DecryptsTo, "far/out.lok", "near doc"}}},
        {{"encrypt", "link/../doc"},
         {{Expect::DecryptsTo, "far/doc.lok", "far doc"}, {Expect::Absent, "work/doc.lok", ""}}},
        {{"decrypt", "link/../x.lok"}, {{Expect::Holds, "far/x", "near doc"}, {Expect::Absent, "work/x", ""}}},
        {{"process", "--new-location", "link/..", "--no-same-location", "doc"},
         {{Expect::DecryptsTo, "far/doc.lok", "near doc"}, {Expect::Absent, "work/doc.lok", ""}}},
    };
    const fs::path trash = trashFolder() / "files";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        reset();
        fs::remove_all(trash);
        std::vector<std::string> args = c.args;
        args.insert(args.begin() + 1, {"-p", "4=key"});
        const LokResult r = runLok(args, dir / "work");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const Expect& e : c.after) {
            const fs::path p = dir / e.path;
            if (e.kind == Expect::Absent) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << e.path;
            } else if (e.kind == Expect::Holds) {
                EXPECT_EQ(readFile(p), e.text) << e.path;
            } else {
                const LokResult back = runLok({"decrypt", "-p", "4=key", "-o", "-", p}, dir / "work");
                EXPECT_EQ(back.status, 0) << e.path << ": " << back.err;
                EXPECT_EQ(back.out, e.text) << e.path;
            }
        }
        // Nothing of the working folder was replaced on the way.
        EXPECT_FALSE(fs::exists(trash)) << "something went to the trash";
    }
}

}  // namespace
