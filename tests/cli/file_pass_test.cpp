// The names of results on the road lok and the desktop share.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/file_pass.h"

using namespace qm;

TEST(ResultPath, AddsOrStripsTheLokEnding) {
    struct Case {
        std::string input;
        bool decrypt;
        std::optional<std::string> result;
    };
    const Case cases[] = {
        {"report.pdf", false, "report.pdf.lok"},
        {"a.lok", false, "a.lok.lok"},
        {"/x/.lok", false, "/x/.lok.lok"},
        {"report.pdf.lok", true, "report.pdf"},
        {"dir/REPORT.LOK", true, "dir/REPORT"},
        {"a.Lok", true, "a"},
        {"a.lok.txt", true, std::nullopt},
        {"a.lokx", true, std::nullopt},
        {"noext", true, std::nullopt},
        {".lok", true, std::nullopt},       // nothing left to name the result
        {"sub/.lok", true, std::nullopt},
        {"x.lok/", true, std::nullopt},
        {"-.lok", true, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + (c.decrypt ? " decrypted" : " encrypted"));
        EXPECT_EQ(resultPathFor(c.input, c.decrypt), c.result);
    }
}
