// The memory stream and the Windows-1252 conversion.

#include "cipher/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cipher/codepage.h"
#include "tests/support/utf8_cases.h"

using namespace qm::cipher;

namespace {

TEST(MemoryStream, ReadsFromTheStartWhileWritesAppend) {
    MemoryStream m(std::vector<std::uint8_t>{'a', 'b', 'c'});
    char buf[4];
    EXPECT_EQ(m.read(buf, 2), 2u);
    m.write("de", 2);
    m.write("", 0);
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(m.read(buf, 4), 3u);  // short only at the end
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(m.read(buf, 4), 0u);
    m.data().clear();
    EXPECT_EQ(m.read(buf, 4), 0u);
}

// ".." after a link goes up from the link's target, so it is never taken
// out as text; only what names the same folder everywhere is.
TEST(AbsolutePath, PutsTheWorkingFolderInFrontAndKeepsDotDot) {
    const std::string cwd = std::filesystem::current_path().string();
    const std::string here = cwd == "/" ? "" : cwd;
    const std::pair<std::string, std::string> cases[] = {
        {"link/../doc", here + "/link/../doc"},
        {"../doc", here + "/../doc"},
        {"/a/link/../b", "/a/link/../b"},
        {"./a//b/./c", here + "/a/b/c"},
        {"//a/.//./b/", "/a/b/"},
        {"a/.hidden/..x", here + "/a/.hidden/..x"},
        {"a/.", here + "/a/."},  // "file/." fails where "file" would not
        {"", ""},
    };
    for (const auto& [given, made] : cases) EXPECT_EQ(absolutePath(given), made) << given;
}

TEST(CodePage, EveryByteRoundTripsAndKnownCharactersMap) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(utf8ToWin1252(win1252ToUtf8(all)), all);

    struct Case {
        const char* utf8;
        const char* bytes;
    };
    for (const Case& c : {Case{"abc", "abc"}, Case{"\u20ac", "\x80"},
                          Case{"\u00e9t\u00e9", "\xe9t\xe9"}, Case{"\u201cq\u201d", "\x93q\x94"},
                          Case{"\u0178", "\x9f"}, Case{"\u00ff", "\xff"}, Case{"", ""}}) {
        EXPECT_EQ(utf8ToWin1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(win1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(CodePage, UnmappableOrMalformedTextIsRefused) {
    try {
        utf8ToWin1252("Zw\u0141ota");
        FAIL() << "no exception";
    } catch (const CodePageError& e) {
        EXPECT_STREQ(e.what(), "The character \"\u0141\" (U+0141) has no Windows-1252 byte");
    }
    EXPECT_THROW(utf8ToWin1252("\U0001F600"), CodePageError);
    for (const char* bad : {"\xe9", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
        EXPECT_THROW(utf8ToWin1252(bad), CodePageError) << bad;
}

TEST(CodePage, Utf8IsTheWellFormedKindOnly) {
    for (const auto& c : qm::test::kUtf8Cases) {
        EXPECT_EQ(isUtf8(c.bytes), c.wellFormed) << testing::PrintToString(std::string(c.bytes));
        if (!c.wellFormed) {
            EXPECT_THROW(utf8ToWin1252(c.bytes), CodePageError);
        }
    }
}

}  // namespace
