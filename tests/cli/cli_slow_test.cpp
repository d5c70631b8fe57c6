// A file just over 4 GiB through lok and back: 64-bit sizes end to end. The
// input is sparse; one fast system keeps the run short.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "lok_runner.h"

using namespace qm;

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kSize = (4ull << 30) + 4099;

// Marks at the start, across the 4 GiB boundary and at the end; zeros between.
const std::pair<std::uint64_t, const char*> kMarks[] = {
    {0, "first bytes"}, {(4ull << 30) - 5, "across 4 GiB"}, {kSize - 9, "last byte"}};

TEST(LokLarge, FileOverFourGiBRoundTrips) {
    ScratchDir dir("lok_large");
    {
        const int fd = ::open((dir / "big").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(kSize)), 0);
        for (const auto& [at, text] : kMarks)
            ASSERT_EQ(::pwrite(fd, text, std::strlen(text), off_t(at)), ssize_t(std::strlen(text)));
        ::close(fd);
    }
    writeFile(dir / "p", "large");
    const LokResult enc = runLok({"encrypt", "-p", "1=p", "big"}, dir.path());
    ASSERT_EQ(enc.status, 0) << enc.err;
    EXPECT_EQ(fs::file_size(dir / "big.lok"), (kSize / 8 + 1) * 8);

    const LokResult dec = runLok({"decrypt", "-p", "1=p", "-o", "back", "big.lok"}, dir.path());
    ASSERT_EQ(dec.status, 0) << dec.err;
    fs::remove(dir / "big.lok");
    ASSERT_EQ(fs::file_size(dir / "back"), kSize);

    const int a = ::open((dir / "big").c_str(), O_RDONLY), b = ::open((dir / "back").c_str(), O_RDONLY);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::vector<char> x(1 << 20), y(1 << 20);
    std::uint64_t at = 0;
    for (;;) {
        const ssize_t n = ::read(a, x.data(), x.size());
        ASSERT_GE(n, 0);
        if (n == 0) break;
        ASSERT_EQ(::read(b, y.data(), std::size_t(n)), n);
        ASSERT_EQ(std::memcmp(x.data(), y.data(), std::size_t(n)), 0) << "differs near " << at;
        at += std::uint64_t(n);
    }
    EXPECT_EQ(at, kSize);
    ::close(a);
    ::close(b);
}

}  // namespace
