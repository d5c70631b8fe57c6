// quillmark --drop and --drop-uris: which arguments become the files of one drop.

#include <gtest/gtest.h>

#include "app/drop_request.h"

using namespace qm;

namespace {

TEST(DropRequest, EveryArgumentAfterTheOptionIsAFileMadeAbsolute) {
    using V = std::vector<std::string>;
    struct Case {
        V args;
        std::optional<V> files;
        V refused;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt, {}},
        {{"a.lok"}, std::nullopt, {}},
        {{"/minimized", "--drop", "a"}, std::nullopt, {}},
        {{"--drop"}, V{}, {}},
        // Names that look like options are files here.
        {{"--drop", "/x/a b.lok", "rel 'q'.txt", "--help", "-V", "/minimized"},
         V{"/x/a b.lok", "/cwd/rel 'q'.txt", "/cwd/--help", "/cwd/-V", "/minimized"},
         {}},
        {{"--drop-uris", "file:///x/a%20b.lok", "file://localhost/y%22q", "sftp://h/z", "rel"},
         V{"/x/a b.lok", "/y\"q"},
         {"sftp://h/z", "rel"}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += "[" + a + "]";
        const auto request = dropRequest(c.args, "/cwd");
        ASSERT_EQ(request.has_value(), c.files.has_value()) << line;
        if (!request) continue;
        EXPECT_EQ(request->files, *c.files) << line;
        EXPECT_EQ(request->refused, c.refused) << line;
    }
}

}  // namespace
