#include "shell/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

TEST(RemoveFile, RemovesTheFileOnceAndReportsAMissingOne) {
    TempDir dir;
    writeFile(dir / "a", "x");
    writeFile(dir / "other", "y");
    EXPECT_TRUE(removeFile(dir / "a"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"other"}));

    // Gone already: reported, not pretended.
    const Result<> again = removeFile(dir / "a");
    EXPECT_FALSE(again);
    EXPECT_EQ(again.error, "Cannot delete file \"" + (dir / "a") + "\". No such file or directory");

    // A semicolon does not split the path into "a" and "b".
    writeFile(dir / "a", "x");
    writeFile(dir / "b", "x");
    writeFile(dir / "a;b", "x");
    EXPECT_TRUE(removeFile(dir / "a;b"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a", "b", "other"}));
}

TEST(WriteFileAtomically, ReplacesWholeWithTheModeAskedOrChangesNothing) {
    TempDir dir;
    writeFile(dir / "f", "old content");
    ASSERT_TRUE(writeFileAtomically(dir / "f", "new", 0600));
    EXPECT_EQ(readFile(dir / "f"), "new");
    EXPECT_EQ(modeOf(dir / "f"), 0600u);

    EXPECT_FALSE(writeFileAtomically(dir / "missing/f", "x", 0600));
    {
        FileSizeLimit full(4);
        EXPECT_FALSE(writeFileAtomically(dir / "f", "longer than four bytes", 0600));
    }
    EXPECT_EQ(readFile(dir / "f"), "new");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"f"}));
}

TEST(ReadWholeFile, TellsAMissingFileFromAnUnreadableOne) {
    TempDir dir;
    writeFile(dir / "f", std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(dir / "f").value, std::string("a\0b", 3));
    for (const char* missing : {"missing", "f/below"}) {
        const auto read = readWholeFile(dir / missing);
        EXPECT_TRUE(read) << read.error;
        EXPECT_EQ(read.value, std::nullopt) << missing;
    }
    ::mkdir((dir / "folder").c_str(), 0700);
    const auto folder = readWholeFile(dir / "folder");
    EXPECT_FALSE(folder) << "a folder read as a file";
    EXPECT_EQ(folder.error, "Cannot read file \"" + (dir / "folder") + "\". Is a directory");
    // Where failures travel as exceptions, the same message.
    try {
        (void)readWholeFile(dir / "folder").valueOrThrow();
        ADD_FAILURE() << "a folder read as a file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + (dir / "folder") + "\". Is a directory");
    }
}

}  // namespace
