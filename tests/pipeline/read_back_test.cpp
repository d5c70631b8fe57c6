// The last steps of a file whose original is to go: each result read back,
// then the original taken away only when it is still the file that was read.
// Whatever happens meanwhile (a newer version saved over the name, a write
// in place, a cancel, a result that reads back wrong) loses nothing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/pipeline.h"
#include "pipeline_fixture.h"
#include "tests/support/layer_bytes.h"

using namespace qm;

namespace {

class ReadBackTest : public PipelineTest {
protected:
    void SetUp() override {
        setPhrases("k1", "", "", "k4");
        // The .lok file of a decryption, made by the same road.
        writeFile(dir / "doc", original);
        ASSERT_EQ(run(dir / "doc").outcome, FileOutcome::Done);
        lok = readFile(dir / "doc.lok");
        ::unlink((dir / "doc.lok").c_str());
        settings.deleteOriginal = true;
    }

    // Runs `path`, doing `meanwhile` once the results are read back and
    // found equal, when the original is about to go.
    FileResult runAfterReadBack(const std::string& path, const std::function<void()>& meanwhile) {
        bool done = false;
        log.onAdd = [&](const std::string& line) {
            if (line != "Result read back from the disk : it matches the original.") return;
            done = true;
            meanwhile();
        };
        const FileResult r = run(path);
        log.onAdd = nullptr;
        EXPECT_TRUE(done) << "the results were not read back";
        return r;
    }

    Lines trashFiles() const {
        std::error_code ec;
        Lines names;
        for (const auto& e : std::filesystem::directory_iterator(data / "Trash/files", ec))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string original = bytePattern(3 << 20);
    std::string lok;
};

// A newer version saved over the name, written in place, or only given
// other permissions while the result was read back (the read-back takes
// seconds per GiB): it is not the file that was read, so it stays, and the
// result stays too.
TEST_F(ReadBackTest, AnOriginalChangedDuringTheReadBackIsKept) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
        std::string expected;  // what the name holds afterwards
    };
    const std::string newer = "a newer version, saved by an editor";
    std::string inPlace = original;
    inPlace[100] = '!';
    const Case cases[] = {
        {"replaced", [&](const std::string& p) {
             writeFile(p + ".tmp", newer);
             ASSERT_EQ(std::rename((p + ".tmp").c_str(), p.c_str()), 0);
         }, newer},
        {"written in place", [&](const std::string& p) {
             const int fd = ::open(p.c_str(), O_WRONLY);
             ASSERT_EQ(::pwrite(fd, "!", 1, 100), 1);
             ::close(fd);
         }, inPlace},
        {"given other permissions", [&](const std::string& p) { ::chmod(p.c_str(), 0640); }, original},
    };
    for (const auto& c : cases) {
        for (const bool decrypt : {false, true}) {
            for (const auto& left : dir.list()) ::unlink((dir / left).c_str());
            std::filesystem::remove_all(data / "Trash");
            writeFile(dir / "doc", original);
            std::string input = dir / "doc", result = dir / "doc.lok";
            if (decrypt) {
                writeFile(dir / "doc.lok", lok);
                ::unlink((dir / "doc").c_str());
                std::swap(input, result);
            }
            std::string expected = c.expected;
            if (decrypt && expected == original) expected = lok;
            if (decrypt && expected == inPlace) {
                expected = lok;
                expected[100] = '!';
            }
            const FileResult r = runAfterReadBack(input, [&] { c.change(input); });
            const std::string why = "The file \"" + input + "\" changed while it was being processed.";
            EXPECT_EQ(r.outcome, FileOutcome::Failed) << c.what << decrypt;
            EXPECT_EQ(r.message, why) << c.what << decrypt;
            EXPECT_EQ(readFile(input), expected) << c.what << decrypt;
            EXPECT_EQ(readFile(result), decrypt ? original : lok) << c.what << decrypt;
            EXPECT_EQ(r.written, Lines{result}) << c.what << decrypt;
            EXPECT_EQ(Lines(log.last().end() - 3, log.last().end() - 1),
                      (Lines{"Original File NOT Deleted :", why}));
            EXPECT_EQ(dir.list(), (Lines{"doc", "doc.lok"})) << c.what << decrypt;
            EXPECT_EQ(trashFiles(), Lines{}) << c.what << decrypt;
        }
    }
}

// The same runs undisturbed: the original goes, for good or to the trash.
TEST_F(ReadBackTest, AnUnchangedOriginalGoes) {
    EXPECT_EQ(runAfterReadBack(dir / "doc", [] {}).outcome, FileOutcome::Done);
    EXPECT_EQ(readFile(dir / "doc.lok"), lok);
    EXPECT_EQ(runAfterReadBack(dir / "doc.lok", [] {}).outcome, FileOutcome::Done);
    EXPECT_EQ(readFile(dir / "doc"), original);
    EXPECT_EQ(dir.list(), Lines{"doc"});
    EXPECT_EQ(trashFiles(), Lines{"doc.lok"});
}

// Cancel while the results are read back: a cancel like any other, no
// result, the file that held its name back from the trash, the input kept.
TEST_F(ReadBackTest, ACancelDuringTheReadBackLeavesNoResult) {
    writeFile(dir / "doc.lok", "an older result");
    // Asked once the pass is done (its layers logged): the read-back that
    // runs behind it is what is left.
    log.onAdd = [&](const std::string& line) {
        if (line == "Encryption System 4 Complete.") pipeline.requestCancel();
    };
    const FileResult r = run(dir / "doc");
    EXPECT_EQ(r.outcome, FileOutcome::Cancelled);
    EXPECT_EQ(r.written, Lines{});
    EXPECT_EQ(r.replaced, Lines{});
    EXPECT_EQ(Lines(log.last().end() - 2, log.last().end()),
              (Lines{"Existing file put back from the trash : " + dir / "doc.lok", "Processing cancelled."}));
    EXPECT_EQ(readFile(dir / "doc"), original);
    EXPECT_EQ(readFile(dir / "doc.lok"), "an older result");
    EXPECT_EQ(dir.list(), (Lines{"doc", "doc.lok"}));
    EXPECT_EQ(trashFiles(), Lines{});
}

// A result the disk gives back changed is taken away again, and the file
// it replaced comes back from the trash: nothing damaged stays under a name.
TEST_F(ReadBackTest, AResultThatReadsBackWrongIsWithdrawn) {
    writeFile(dir / "doc.lok", "an older result");
    // Once the pass has written the whole result (half the progress), a
    // byte of it changes, as a failing disk or cable would change it.
    pipeline.onProgress = [&](std::uint64_t done, std::uint64_t total) {
        if (done != total / 2) return;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code gone;  // the listing's own descriptor, closed by now
            const std::string to = std::filesystem::read_symlink(e.path(), gone);
            if (to.rfind(dir.path() + "/", 0) != 0 || to.find("(deleted)") == std::string::npos) continue;
            const int fd = ::open(e.path().c_str(), O_WRONLY);
            ASSERT_EQ(::pwrite(fd, "!", 1, 4096), 1);
            ::close(fd);
        }
    };
    const FileResult r = run(dir / "doc");
    const std::string why = "The result \"" + dir / "doc.lok" +
                            "\" does not read back from the disk as the original: it may be damaged.";
    EXPECT_EQ(r.outcome, FileOutcome::Failed);
    EXPECT_EQ(r.message, why);
    EXPECT_EQ(r.written, Lines{});
    EXPECT_EQ(r.replaced, Lines{});
    EXPECT_EQ(Lines(log.last().end() - 4, log.last().end() - 1),
              (Lines{"Existing file put back from the trash : " + dir / "doc.lok", "Original File NOT Deleted :", why}));
    EXPECT_EQ(readFile(dir / "doc.lok"), "an older result");
    EXPECT_EQ(readFile(dir / "doc"), original);
    EXPECT_EQ(trashFiles(), Lines{});
}

}  // namespace
