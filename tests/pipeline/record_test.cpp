// The record beside a .lok file: written by the pass that encrypts, checked
// by the pass that decrypts, and a file without one decrypted as before.

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>

#include "app/record.h"
#include "cipher/cipher_error.h"
#include "pipeline_fixture.h"
#include "shell/record_attribute.h"
#include "tests/support/layer_bytes.h"

using namespace qm;

namespace {

const char kMismatch[] =
    "The passphrases do not match the ones this file was encrypted with, or the file was changed "
    "after it was encrypted.";

// True only when the attribute could be read and holds a value, so a failed read and a missing
// attribute both count as no record.
bool hasRecord(const std::string& path) {
    const auto r = readRecordAttribute(path);
    return r && r.value.has_value();
}

// Whether one AES layer under `phrase` takes `lok` through its last-block
// check, as a wrong passphrase does about once in 256.
bool passesLastBlock(const std::string& lok, const std::string& phrase) {
    // Only a single AES layer keyed by `phrase` is tried over the whole .lok bytes; any
    // CipherError from decryptStream counts as not passing.
    cipher::FileCipher c(cipher::Algorithm::Aes256);
    c.setKeyFromPassphrase(phrase);
    cipher::MemoryStream in(std::vector<std::uint8_t>(lok.begin(), lok.end())), out;
    try {
        c.decryptStream(in, out);
        return true;
    } catch (const cipher::CipherError&) {
        return false;
    }
}

// Bytes changed in place: the file keeps its record.
void overwrite(const std::string& path, const std::string& bytes) {
    // No O_TRUNC and a pwrite at offset 0: only the first bytes.size() bytes are replaced, the
    // length and the inode stay, and so does the attribute.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    ::close(fd);
}

using RecordTest = PipelineTest;

TEST_F(RecordTest, AFileThatDoesNotMatchItsRecordIsRefusedAndKeptWithoutOneItDecryptsAsBefore) {
    const std::string plain = bytePattern(100);
    struct Case {
        const char* what;
        std::array<std::string, 4> encryptWith;
        std::function<void(const std::string& lokPath, std::array<std::string, 4>&)> change;
        const char* also;  // the systems named after the message
    } cases[] = {
        {"a wrong passphrase that passes the last-block check",
         {"", "", "", "right phrase"},
         [](const std::string& path, std::array<std::string, 4>& phrases) {
             const std::string lok = readFile(path);
             // Tries "wrong phrase 0", "wrong phrase 1", and so on, keeping the first that passes;
             // at about one in 256 that takes a few hundred tries, and the bound stops an endless
             // loop.
             for (int i = 0;; ++i) {
                 ASSERT_LT(i, 100000) << "no passphrase passes the last block";
                 phrases[3] = "wrong phrase " + std::to_string(i);
                 if (passesLastBlock(lok, phrases[3])) break;
             }
         },
         nullptr},
        {"two blocks swapped, the last one still valid",
         {"", "", "", "right phrase"},
         [](const std::string& path, std::array<std::string, 4>&) {
             std::string lok = readFile(path);
             // More than 48 bytes means at least four 16-byte blocks, so swapping blocks 0 and 1
             // leaves the last block as encryption wrote it.
             ASSERT_GT(lok.size(), 48u);
             std::swap_ranges(lok.begin(), lok.begin() + 16, lok.begin() + 16);
             overwrite(path, lok);
         },
         nullptr},
        {"an inner system left out",
         {"inner phrase", "", "", "outer phrase"},
         [](const std::string&, std::array<std::string, 4>& phrases) { phrases[0].clear(); },
         "It was encrypted with systems 1 and 4."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder so each case starts with no files left by the one before, which the
        // list checks below rely on.
        for (const auto& name : dir.list()) ::unlink((dir / name).c_str());
        settings.passphrases = c.encryptWith;
        settings.deleteOriginal = false;
        writeFile(dir / "x", plain);
        ASSERT_EQ(run(dir / "x").outcome, FileOutcome::Done);
        ASSERT_TRUE(hasRecord(dir / "x.lok"));
        ::unlink((dir / "x").c_str());
        std::array<std::string, 4> phrases = c.encryptWith;
        c.change(dir / "x.lok", phrases);
        const std::string lok = readFile(dir / "x.lok");

        // With its record: refused, nothing named, the .lok file kept out of the trash.
        settings.passphrases = phrases;
        settings.deleteOriginal = true;
        std::string message = kMismatch;
        if (c.also) message += std::string(" ") + c.also;
        try {
            run(dir / "x.lok");
            ADD_FAILURE() << "no error";
        } catch (const RecordMismatchError& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(dir.list(), Lines{"x.lok"});
        EXPECT_EQ(readFile(dir / "x.lok"), lok);
        EXPECT_FALSE(pathExists(data / "Trash/files/x.lok"));

        // Without it, as before: decrypted, whatever comes out.
        ASSERT_EQ(::removexattr((dir / "x.lok").c_str(), kRecordAttribute), 0);
        settings.deleteOriginal = false;
        // With the record removed nothing stops the run; the output differs from `plain` because
        // the phrase or the bytes are wrong.
        EXPECT_EQ(run(dir / "x.lok").outcome, FileOutcome::Done);
        EXPECT_EQ(dir.list(), (Lines{"x", "x.lok"}));
        EXPECT_NE(readFile(dir / "x"), plain);
    }
}

TEST_F(RecordTest, TheRecordIsOnEveryResultBeforeItsNameAndAMatchIsLogged) {
    // Both places: the second gets a copy, and the record with it.
    setPhrases("one", "two", "", "four");
    const std::string out = makeFolder("out");
    settings.newLocation = true;
    prompts.chooseFolder(out);
    // 3 << 20 is 3 MiB of input.
    const std::string plain = bytePattern(3 << 20);
    writeFile(dir / "big", plain);
    ASSERT_EQ(run(dir / "big").outcome, FileOutcome::Done);
    const auto record = decodeRecord(*readRecordAttribute(dir / "big.lok").value);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->systems, 0b1011);
    EXPECT_EQ(record->originalLength, plain.size());
    EXPECT_EQ(*readRecordAttribute(out + "/big.lok").value, encodeRecord(*record));

    // The same bytes encrypted again: the same .lok file, a record of its own.
    settings.newLocation = false;
    const std::string lok = readFile(dir / "big.lok");
    ASSERT_EQ(run(dir / "big").outcome, FileOutcome::Done);
    EXPECT_EQ(readFile(dir / "big.lok"), lok);
    // The .lok bytes match the first pass, yet the encoded record differs, so equal bytes do not
    // mean an equal record.
    EXPECT_NE(*readRecordAttribute(dir / "big.lok").value, encodeRecord(*record));

    ::unlink((dir / "big").c_str());
    const FileResult r = run(dir / "big.lok");
    EXPECT_TRUE(r.recordMatched);
    // Entry 7 of the last log is the line that reports the record check.
    EXPECT_EQ(log.last()[7],
              "Record checked : the passphrases and the file are the ones it was encrypted with.");
    EXPECT_EQ(readFile(dir / "big"), plain);
}

TEST_F(RecordTest, ADecryptionThatRequiresARecordRefusesAFileWithoutOne) {
    writeFile(dir / "x", "abc");
    run(dir / "x");
    ASSERT_EQ(::removexattr((dir / "x.lok").c_str(), kRecordAttribute), 0);
    pipeline.requireRecord = true;
    EXPECT_THROW(run(dir / "x.lok"), PipelineError);
    EXPECT_EQ(dir.list(), (Lines{"x", "x.lok"}));
    // A record this version cannot read counts as none.
    ASSERT_EQ(::setxattr((dir / "x.lok").c_str(), kRecordAttribute, "\x02", 1, 0), 0);
    EXPECT_THROW(run(dir / "x.lok"), PipelineError);
    pipeline.requireRecord = false;
    EXPECT_EQ(run(dir / "x.lok").outcome, FileOutcome::Done);
}

TEST(RecordCheckTest, ChecksABareFileAgainstItsRecordWithoutWriting) {
    TempDir dir;
    const std::string plain = bytePattern(70000);
    // DES under "d" inside AES under "k"; the phrases sit at indexes 1 and 3, which systemsText
    // reports as systems 2 and 4.
    writeFile(dir / "x.lok", encryptLayer(cipher::Algorithm::Aes256, "k",
                                          encryptLayer(cipher::Algorithm::Des, "d", plain)));
    SystemPassphrases phrases{"", "d", "", "k"};
    std::optional<Record> found;
    // With no attribute on the file the result is None and `found` stays empty.
    EXPECT_EQ(checkRecord(dir / "x.lok", phrases, found), RecordCheck::None);
    EXPECT_FALSE(found);

    // A record made as a pass makes it: the MAC over the bytes, then the attribute.
    const std::string lok = readFile(dir / "x.lok");
    // Builds the record by hand: a key from the phrases, the MAC over the whole .lok, and finish()
    // with the plain length.
    RecordMac mac{RecordKey(phrases)};
    mac.update({reinterpret_cast<const std::uint8_t*>(lok.data()), lok.size()});
    const int fd = ::open((dir / "x.lok").c_str(), O_RDONLY);
    ASSERT_TRUE(writeRecordAttribute(fd, encodeRecord(mac.finish(plain.size()))).value);
    ::close(fd);
    EXPECT_EQ(checkRecord(dir / "x.lok", phrases, found), RecordCheck::Matches);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->originalLength, plain.size());
    EXPECT_EQ(systemsText(found->systems), "It was encrypted with systems 2 and 4.");

    // Changing one phrase alone is enough for a Mismatch.
    phrases[1] = "D";
    EXPECT_EQ(checkRecord(dir / "x.lok", phrases, found), RecordCheck::Mismatch);
    phrases[1] = "d";
    // Rewrites only byte 10 with its lowest bit flipped: one changed bit still gives a Mismatch.
    overwrite(dir / "x.lok", lok.substr(0, 10) + char(lok[10] ^ 1));
    EXPECT_EQ(checkRecord(dir / "x.lok", phrases, found), RecordCheck::Mismatch);
    // checkRecord created no file in the folder.
    EXPECT_EQ(dir.list(), Lines{"x.lok"});
}

}  // namespace
