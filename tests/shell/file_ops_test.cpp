#include "shell/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

TEST(CopyFile, CopiesEverySizeExactly) {
    TempDir dir;
    // 0 and 1 byte, and more than one 8 MiB kernel chunk; flushed or not.
    for (bool durable : {true, false}) {
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{(8u << 20) + 5}}) {
            std::string content = bytePattern(size);
            writeFile(dir / "in", content);
            CopyOptions options;
            options.durable = durable;
            ASSERT_TRUE(copyFile(dir / "in", dir / "out", options)) << size;
            EXPECT_EQ(readFile(dir / "out"), content) << size << (durable ? "" : ", not flushed");
        }
    }
    // Nothing but the two files: the temporary file was renamed, not left.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in", "out"}));
}

TEST(CopyFile, ReplacesExistingTargetAndCreatesMissingFolders) {
    TempDir dir;
    writeFile(dir / "in", "new");
    writeFile(dir / "out", "old and longer");
    ASSERT_TRUE(copyFile(dir / "in", dir / "out"));
    EXPECT_EQ(readFile(dir / "out"), "new");

    ASSERT_TRUE(copyFile(dir / "in", dir / "a/b/c/out"));
    EXPECT_EQ(readFile(dir / "a/b/c/out"), "new");
}

TEST(CopyFile, TakesSourcePermissionsOrTheModeAsked) {
    TempDir dir;
    writeFile(dir / "in", "x");
    ::chmod((dir / "in").c_str(), 0640);
    writeFile(dir / "out", "old");
    ::chmod((dir / "out").c_str(), 0666);
    ASSERT_TRUE(copyFile(dir / "in", dir / "out"));
    EXPECT_EQ(modeOf(dir / "out"), 0640u);

    CopyOptions privateCopy;
    privateCopy.mode = 0600;
    ASSERT_TRUE(copyFile(dir / "in", dir / "private", privateCopy));
    EXPECT_EQ(modeOf(dir / "private"), 0600u);
}

TEST(CopyFile, AFailedCopyKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    writeFile(dir / "in", bytePattern(1 << 20));
    writeFile(dir / "out", "good old result");
    FileOpResult result;
    {
        FileSizeLimit full(64 * 1024);  // the disk fills up half-way
        result = copyFile(dir / "in", dir / "out");
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "Cannot create file \"" + (dir / "out") + "\". File too large");
    EXPECT_EQ(readFile(dir / "out"), "good old result");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in", "out"}));
}

TEST(CopyFile, ReportsFailuresTruthfully) {
    TempDir dir;
    writeFile(dir / "in", "x");
    ::mkdir((dir / "folder").c_str(), 0700);
    ::mkfifo((dir / "fifo").c_str(), 0600);
    struct Case {
        std::string from, to, error;
    } cases[] = {
        {dir / "missing", dir / "out",
         "Cannot open file \"" + (dir / "missing") + "\". No such file or directory"},
        {dir / "folder", dir / "out", "Cannot open file \"" + (dir / "folder") + "\". Is a directory"},
        // A pipe must be refused, not waited on.
        {dir / "fifo", dir / "out", "Cannot open file \"" + (dir / "fifo") + "\". Invalid argument"},
        {dir / "in", dir / "folder", "Cannot create file \"" + (dir / "folder") + "\". Is a directory"},
        {dir / "in", dir / "in/below", "Cannot create file \"" + (dir / "in/below") + "\". Not a directory"},
    };
    for (const auto& c : cases) {
        const FileOpResult result = copyFile(c.from, c.to);
        EXPECT_FALSE(result) << c.from << " -> " << c.to;
        EXPECT_EQ(result.error, c.error);
    }
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"fifo", "folder", "in"}));
    EXPECT_TRUE(dir.list(dir / "folder").empty());
}

TEST(CopyFile, APathWithASemicolonNamesOneFile) {
    TempDir dir;
    writeFile(dir / "a;b", "one file");
    ASSERT_TRUE(copyFile(dir / "a;b", dir / "c;d"));
    EXPECT_EQ(readFile(dir / "c;d"), "one file");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a;b", "c;d"}));
}

TEST(CopyFile, ReportsProgressUpToTheWholeSize) {
    TempDir dir;
    writeFile(dir / "in", bytePattern(3 << 20));
    std::uint64_t last = 0, total = 0;
    CopyOptions options;
    options.progress = [&](std::uint64_t d, std::uint64_t t) {
        EXPECT_GE(d, last);
        last = d;
        total = t;
    };
    ASSERT_TRUE(copyFile(dir / "in", dir / "out", options));
    EXPECT_EQ(last, 3u << 20);
    EXPECT_EQ(total, 3u << 20);
}

TEST(RemoveFile, RemovesTheFileOnceAndReportsAMissingOne) {
    TempDir dir;
    writeFile(dir / "a", "x");
    writeFile(dir / "other", "y");
    EXPECT_TRUE(removeFile(dir / "a"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"other"}));

    // Gone already: reported, not pretended.
    const FileOpResult again = removeFile(dir / "a");
    EXPECT_FALSE(again);
    EXPECT_EQ(again.error, "Cannot delete file \"" + (dir / "a") + "\". No such file or directory");

    // A semicolon does not split the path into "a" and "b".
    writeFile(dir / "a", "x");
    writeFile(dir / "b", "x");
    writeFile(dir / "a;b", "x");
    EXPECT_TRUE(removeFile(dir / "a;b"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a", "b", "other"}));
}

TEST(RenameFile, ReplacesTheTargetOrReportsWhyNot) {
    TempDir dir;
    writeFile(dir / "a", "A");
    writeFile(dir / "b", "old");
    ASSERT_TRUE(renameFile(dir / "a", dir / "b"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(readFile(dir / "b"), "A");

    const FileOpResult missing = renameFile(dir / "a", dir / "c");
    EXPECT_EQ(missing.error, "Cannot create file \"" + (dir / "c") + "\". No such file or directory");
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
    EXPECT_EQ(readWholeFile(dir / "f"), std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(readWholeFile(dir / "f/below"), std::nullopt);
    ::mkdir((dir / "folder").c_str(), 0700);
    try {
        readWholeFile(dir / "folder");
        ADD_FAILURE() << "a folder read as a file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + (dir / "folder") + "\". Is a directory");
    }
}

}  // namespace
