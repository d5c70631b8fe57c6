#include "shell/file_op.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

bool Copy(const std::string& from, const std::string& to, bool durable = true) {
    TAMHFileOp op(foCopy);
    op.FilesFrom = {from};
    op.FilesTo = {to};
    op.Durable = durable;
    return op.Execute();
}

TEST(FileOpCopy, CopiesEverySizeExactly) {
    TempDir dir;
    // 0 and 1 byte, and more than one 8 MiB kernel chunk; flushed or not.
    for (bool durable : {true, false}) {
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{(8u << 20) + 5}}) {
            std::string content = Pattern(size);
            WriteFile(dir / "in", content);
            ASSERT_TRUE(Copy(dir / "in", dir / "out", durable)) << size;
            EXPECT_EQ(ReadFile(dir / "out"), content) << size << (durable ? "" : ", not flushed");
        }
    }
    // Nothing but the two files: the temporary file was renamed, not left.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"in", "out"}));
}

TEST(FileOpCopy, ReplacesExistingTargetAndCreatesMissingFolders) {
    TempDir dir;
    WriteFile(dir / "in", "new");
    WriteFile(dir / "out", "old and longer");
    ASSERT_TRUE(Copy(dir / "in", dir / "out"));
    EXPECT_EQ(ReadFile(dir / "out"), "new");

    ASSERT_TRUE(Copy(dir / "in", dir / "a/b/c/out"));
    EXPECT_EQ(ReadFile(dir / "a/b/c/out"), "new");
}

TEST(FileOpCopy, TakesSourcePermissionsOrTheModeAsked) {
    TempDir dir;
    WriteFile(dir / "in", "x");
    ::chmod((dir / "in").c_str(), 0640);
    WriteFile(dir / "out", "old");
    ::chmod((dir / "out").c_str(), 0666);
    ASSERT_TRUE(Copy(dir / "in", dir / "out"));
    EXPECT_EQ(ModeOf(dir / "out"), 0640u);

    TAMHFileOp op(foCopy);
    op.FilesFrom = {dir / "in"};
    op.FilesTo = {dir / "private"};
    op.Mode = 0600;
    ASSERT_TRUE(op.Execute());
    EXPECT_EQ(ModeOf(dir / "private"), 0600u);
}

TEST(FileOpCopy, AFailedCopyKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    WriteFile(dir / "in", Pattern(1 << 20));
    WriteFile(dir / "out", "good old result");
    TAMHFileOp op(foCopy);
    op.FilesFrom = {dir / "in"};
    op.FilesTo = {dir / "out"};
    bool ok;
    {
        FileSizeLimit full(64 * 1024);  // the disk fills up half-way
        ok = op.Execute();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(op.LastError(), "Cannot create file \"" + (dir / "out") + "\". File too large");
    EXPECT_EQ(ReadFile(dir / "out"), "good old result");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"in", "out"}));
}

TEST(FileOpCopy, ReportsFailuresTruthfully) {
    TempDir dir;
    WriteFile(dir / "in", "x");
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
        TAMHFileOp op(foCopy);
        op.FilesFrom = {c.from};
        op.FilesTo = {c.to};
        EXPECT_FALSE(op.Execute()) << c.from << " -> " << c.to;
        EXPECT_EQ(op.LastError(), c.error);
    }
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"fifo", "folder", "in"}));
    EXPECT_TRUE(dir.List(dir / "folder").empty());
}

TEST(FileOpCopy, APathWithASemicolonNamesOneFile) {
    TempDir dir;
    WriteFile(dir / "a;b", "one file");
    ASSERT_TRUE(Copy(dir / "a;b", dir / "c;d"));
    EXPECT_EQ(ReadFile(dir / "c;d"), "one file");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a;b", "c;d"}));
}

TEST(FileOpCopy, SeveralSourcesIntoOneFolder) {
    TempDir dir;
    WriteFile(dir / "a", "A");
    WriteFile(dir / "b", "B");
    TAMHFileOp op(foCopy);
    op.FilesFrom = {dir / "a", dir / "b"};
    op.FilesTo = {dir / "into"};
    ASSERT_TRUE(op.Execute());
    EXPECT_EQ(ReadFile(dir / "into/a"), "A");
    EXPECT_EQ(ReadFile(dir / "into/b"), "B");
}

TEST(FileOpCopy, ReportsProgressUpToTheWholeSize) {
    TempDir dir;
    WriteFile(dir / "in", Pattern(3 << 20));
    TAMHFileOp op(foCopy);
    op.FilesFrom = {dir / "in"};
    op.FilesTo = {dir / "out"};
    std::uint64_t last = 0, total = 0;
    op.OnProgress = [&](std::uint64_t d, std::uint64_t t) {
        EXPECT_GE(d, last);
        last = d;
        total = t;
    };
    ASSERT_TRUE(op.Execute());
    EXPECT_EQ(last, 3u << 20);
    EXPECT_EQ(total, 3u << 20);
}

TEST(FileOpDelete, RemovesTheFileOnceAndIgnoresTheDestination) {
    TempDir dir;
    WriteFile(dir / "a", "x");
    WriteFile(dir / "other", "y");
    TAMHFileOp op(foDelete);
    op.FilesFrom = {dir / "a"};
    op.FilesTo = {dir / "a"};
    EXPECT_TRUE(op.Execute());
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"other"}));

    // Gone already: reported, not pretended.
    EXPECT_FALSE(op.Execute());
    EXPECT_EQ(op.LastError(),
              "Cannot delete file \"" + (dir / "a") + "\". No such file or directory");

    // A semicolon does not split the path into "a" and "b".
    WriteFile(dir / "a", "x");
    WriteFile(dir / "b", "x");
    WriteFile(dir / "a;b", "x");
    op.FilesFrom = {dir / "a;b"};
    EXPECT_TRUE(op.Execute());
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a", "b", "other"}));
}

TEST(FileOpMove, RenamesAndMoves) {
    TempDir dir;
    WriteFile(dir / "a", "A");
    TAMHFileOp op(foMove);
    op.FilesFrom = {dir / "a"};
    op.FilesTo = {dir / "b"};
    ASSERT_TRUE(op.Execute());
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"b"}));
    op.Operation = foRename;
    op.FilesFrom = {dir / "b"};
    op.FilesTo = {dir / "c"};
    ASSERT_TRUE(op.Execute());
    EXPECT_EQ(ReadFile(dir / "c"), "A");
}

}  // namespace
