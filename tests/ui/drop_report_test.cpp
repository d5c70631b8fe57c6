// What the end of a drop tells the person, and the explained error.

#include "app/drop_report.h"

#include <gtest/gtest.h>

using namespace qm;

namespace {

FileResult done(const std::string& path, std::vector<std::string> written) {
    return FileResult{path, FileOutcome::Done, {}, std::move(written)};
}

TEST(DropReportTest, SaysWhatWasDoneWhereWhatWasLeftOutAndWhatWasNotReached) {
    const FileResult folder{"/home/ann/Pictures", FileOutcome::Skipped,
                            "Not a regular file. Skipping.", {}};
    const FileResult cancelledPrompt{"/home/ann/b.txt", FileOutcome::Failed,
                                     "The folder selection was cancelled.", {}};
    struct Case {
        const char* name;
        DropOutcome drop;
        std::string summary, body;
        bool problem;
    };
    const Case cases[] = {
        {"one file",
         {{done("/home/ann/a.txt", {"/home/ann/a.txt.lok"})}},
         "1 file encrypted",
         "Saved in /home/ann",
         false},
        {"both ways, two places",
         {{done("/d/a.txt", {"/d/a.txt.lok", "/out/a.txt.lok"}), done("/d/b.LOK", {"/d/b"}),
           done("/e/c", {"/e/c.lok"})}},
         "2 files encrypted, 1 file decrypted",
         "Saved in /d, /out, /e",
         false},
        {"a folder among the files",
         {{done("/d/a.txt", {"/d/a.txt.lok"}), folder}},
         "1 file encrypted",
         "Saved in /d\nLeft out, not a regular file: /home/ann/Pictures",
         true},
        {"a result that took another file's name",
         {{FileResult{"/d/report.txt.lok", FileOutcome::Done, {}, {"/d/report.txt"},
                      {"/d/report.txt"}},
           done("/d/b.txt", {"/d/b.txt.lok"})}},
         "1 file encrypted, 1 file decrypted",
         "Saved in /d\nThe file that had the name /d/report.txt went to the trash.\n"
         "Restore it from the trash to get it back.",
         false},
        {"nothing but a folder",
         {{folder}},
         "No file encrypted or decrypted",
         "Left out, not a regular file: /home/ann/Pictures",
         true},
        {"a result not written",
         {{cancelledPrompt}},
         "No file encrypted or decrypted",
         "Not finished: /home/ann/b.txt: The folder selection was cancelled.",
         true},
        {"an error ends the drop",
         {{done("/d/a.txt", {"/d/a.txt.lok"})},
          "/d/x.pdf.lok",
          "Invalid file format\n\rA passphrase ...",
          2},
         "Could not decrypt x.pdf.lok",
         "1 file encrypted.\nSaved in /d\n/d/x.pdf.lok: Invalid file format\n"
         "The rest of the drop was skipped (2 files).",
         true},
        {"an error at the last file",
         {{}, "/d/y", "Cannot open file \"/d/y\". Permission denied", 0},
         "Could not encrypt y",
         "/d/y: Cannot open file \"/d/y\". Permission denied",
         true},
        {"cancelled",
         {{done("/d/a", {"/d/a.lok"}),
           FileResult{"/d/big", FileOutcome::Cancelled, "Processing cancelled.", {}}},
          "",
          "",
          1},
         "Cancelled at big",
         "1 file encrypted.\nSaved in /d\nThe rest of the drop was skipped (1 file).",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DropReport r = describeDrop(c.drop);
        EXPECT_EQ(r.summary, c.summary);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_FALSE(r.urgent) << "nothing of the person's is at risk";
    }
    // A file that went to the trash for a result that did not finish: the
    // notice stays until dismissed.
    DropOutcome atRisk;
    atRisk.results = {FileResult{"/d/a", FileOutcome::Failed, "Cannot read back", {}, {"/d/a.lok"}}};
    EXPECT_TRUE(describeDrop(atRisk).urgent);
}

// With "delete the original" on, the notice says, with counts, where the
// originals went and which files the results pushed into the trash.
TEST(DropReportTest, SaysWhereTheOriginalsWentWithDeleteOn) {
    struct Case {
        const char* name;
        std::vector<FileResult> results;
        std::string body;
    };
    std::vector<FileResult> many;
    for (int i = 0; i < 7; ++i) {
        const std::string n = "/d/f" + std::to_string(i);
        many.push_back(FileResult{n, FileOutcome::Done, {}, {n + ".lok"}, {n + ".lok"}});
    }
    const Case cases[] = {
        {"one encrypted",
         {done("/d/a.txt", {"/d/a.txt.lok"})},
         "Saved in /d\nThe original was deleted."},
        {"both ways, one kept",
         {done("/d/a", {"/d/a.lok"}), done("/d/b", {"/d/b.lok"}), done("/d/c.lok", {"/d/c"}),
          FileResult{"/d/e", FileOutcome::Failed, "Cannot create file", {}}},
         "Saved in /d\nThe 2 originals were deleted.\nThe encrypted file went to the trash.\n"
         "Not finished: /d/e: Cannot create file"},
        {"many older results replaced",
         many,
         "Saved in /d\nThe 7 originals were deleted.\n"
         "7 files that had the results' names went to the trash:\n"
         "/d/f0.lok\n/d/f1.lok\n/d/f2.lok\n/d/f3.lok\n/d/f4.lok\n… and 2 more\n"
         "Restore them from the trash to get them back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropOutcome drop;
        drop.results = c.results;
        drop.originalsDeleted = true;
        EXPECT_EQ(describeDrop(drop).body, c.body);
        // Off, the originals stay and nothing is said of them.
        drop.originalsDeleted = false;
        EXPECT_EQ(describeDrop(drop).body.find("original"), std::string::npos);
    }
}

TEST(DropReportTest, ManyLeftOutItemsAreCounted) {
    DropOutcome drop;
    for (int i = 0; i < 8; ++i)
        drop.results.push_back({"/f" + std::to_string(i), FileOutcome::Skipped, "x", {}});
    const std::string body = describeDrop(drop).body;
    EXPECT_NE(body.find("/f4"), std::string::npos);
    EXPECT_EQ(body.find("/f5"), std::string::npos);
    EXPECT_NE(body.find("… and 3 more"), std::string::npos);
}

TEST(DropReportTest, InvalidFileFormatOfADecryptionSaysWhyAndThatNothingChanged) {
    const std::string explained = explainError("Invalid file format", true);
    EXPECT_EQ(explained.substr(0, explained.find("\n\r")), "Invalid file format");
    EXPECT_NE(explained.find("passphrase"), std::string::npos);
    EXPECT_NE(explained.find("damaged or truncated"), std::string::npos);
    EXPECT_NE(explained.find("Nothing was changed."), std::string::npos);
    // Encrypting never meets that message; other messages are clear already.
    EXPECT_EQ(explainError("Invalid file format", false), "Invalid file format");
    EXPECT_EQ(explainError("Cannot open file \"x\". No such file or directory", true),
              "Cannot open file \"x\". No such file or directory");
}

}  // namespace
