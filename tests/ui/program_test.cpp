// The real quillmark binary, offscreen: one copy per user, files handed over
// by later starts, a stale lock, and the end on SIGTERM or SIGHUP.

#include <fstream>

#include "real_program.h"
#include "settings/settings_file.h"

using namespace qm;

namespace {

using namespace std::chrono_literals;

// Two systems on.
class ProgramTest : public RealProgramTest {
protected:
    ProgramTest() : RealProgramTest("ENBLOWFISH.Caption=alpha\r\nENDRDL.Caption=omega\r\n") {}

    void expectSealed() {
        std::string ini = readFile(dir / "cfg/quillmark.ini");
        EXPECT_FALSE(isPlainSettings(ini)) << "settings file left in the clear";
        EXPECT_EQ(ini, readFile(dir / "cfg/quillmark.cfg"));
    }
};

TEST_F(ProgramTest, LaterStartsHandTheirFileOverOrEndQuietly) {
    pid_t first = startFirst();
    writeFile(dir / "files/a.txt", "handed over");

    pid_t second = start({"/MINIMIZED", dir / "files/a.txt"});
    EXPECT_EQ(waitExit(second), 0);
    EXPECT_TRUE(waitUntil([&] { return pathExists(dir / "files/a.txt.lok"); }))
        << "the first copy did not process the handed-over file";

    pid_t third = start({});
    EXPECT_EQ(waitExit(third), 0);
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first copy ended too";

    ::kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
    expectSealed();
}

TEST_F(ProgramTest, KilledCopyNeverBlocksTheNextStart) {
    pid_t killed = startFirst();
    ::kill(killed, SIGKILL);
    EXPECT_EQ(waitExit(killed), 128 + SIGKILL);
    ASSERT_TRUE(pathExists(dir / "run/TacOnlyOneQuill Mark Encryptor.lock"));

    pid_t next = startFirst();
    writeFile(dir / "files/b.txt", "b");
    EXPECT_EQ(waitExit(start({dir / "files/b.txt"})), 0);
    EXPECT_TRUE(waitUntil([&] { return pathExists(dir / "files/b.txt.lok"); }));
    ::kill(next, SIGTERM);
    EXPECT_EQ(waitExit(next), 0);
}

TEST_F(ProgramTest, FilesOpenedTogetherAreAllProcessedAndTheProgramEnds) {
    std::vector<pid_t> starts;
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        writeFile(dir / ("files/" + std::string(name)), name);
        starts.push_back(start({dir / ("files/" + std::string(name))}));
    }
    for (pid_t pid : starts) EXPECT_EQ(waitExit(pid), 0);
    for (const char* name : {"1.txt.lok", "2.txt.lok", "3.txt.lok"})
        EXPECT_TRUE(pathExists(dir / ("files/" + std::string(name)))) << name;
    expectSealed();
}

// Whether pid has a handler of its own for `signal` (its SigCgt mask).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1;
    return false;
}

// Under nohup SIGHUP stays ignored: the program outlives the terminal that
// started it and goes on taking files. Otherwise SIGHUP ends it as SIGTERM
// does, the settings sealed.
TEST_F(ProgramTest, SighupEndsTheProgramUnlessItsCallerIgnoredIt) {
    for (const bool nohup : {true, false}) {
        SCOPED_TRACE(nohup ? "under nohup" : "plain");
        const pid_t first = startFirst(nohup ? std::vector<std::string>{"/usr/bin/nohup"}
                                             : std::vector<std::string>{});
        // Its end signals are watched once the program is up.
        ASSERT_TRUE(waitUntil([&] { return catches(first, SIGTERM); }));
        ASSERT_EQ(::kill(first, SIGHUP), 0);
        if (nohup) {
            writeFile(dir / "files/after.txt", "after the hangup");
            EXPECT_EQ(waitExit(start({dir / "files/after.txt"})), 0);
            EXPECT_TRUE(waitUntil([&] { return pathExists(dir / "files/after.txt.lok"); }));
            EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "SIGHUP ended it";
            ::kill(first, SIGTERM);
        }
        EXPECT_EQ(waitExit(first), 0);
        expectSealed();
    }
}

}  // namespace
