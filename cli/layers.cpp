#include "cli/layers.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/stream.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/texts.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void cannotCreate(const std::string& path, int err) {
    throw cipher::CipherError(lok_text::cannotCreate(cipher::absolutePath(path), std::strerror(err)));
}

// A private (0600) temporary file beside the output, removed unless kept.
// Where the file system allows, it has no name until it is committed, so not
// even a killed lok leaves a partial file behind.
class TempFile {
public:
    explicit TempFile(const std::string& output) {
        const fs::path out(output);
        fs::path dir = out.parent_path();
        if (dir.empty()) dir = ".";
        hidden_ = (dir / ("." + out.filename().string() + ".")).string();
        int fd = ::access("/proc/self/fd", X_OK) == 0
                     ? ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)
                     : -1;
        if (fd >= 0) {
            path_ = "/proc/self/fd/" + std::to_string(fd);  // reopens the unnamed file
            unnamed_ = true;
        } else {
            std::string pattern = hidden_ + "XXXXXX";
            fd = ::mkostemp(pattern.data(), O_CLOEXEC);
            if (fd < 0) cannotCreate(output, errno);
            path_ = pattern;
            registerTempFile(path_);
        }
        stream_ = std::make_unique<cipher::FileStream>(fd, unnamed_ ? output : path_);
    }
    ~TempFile() {
        stream_.reset();
        if (!unnamed_ && !path_.empty()) {
            ::unlink(path_.c_str());
            unregisterTempFile(path_);
        }
    }
    cipher::FileStream& stream() { return *stream_; }
    const std::string& path() const { return path_; }

    // Flushes to disk and renames over `output`.
    void commitTo(const std::string& output) {
        stream_->sync();
        if (unnamed_) {
            // A name for a moment, then the rename over the output.
            const std::string self = path_;
            for (int attempt = 0;; ++attempt) {
                unsigned char r[6];
                if (::getrandom(r, sizeof r, 0) != static_cast<ssize_t>(sizeof r))
                    cannotCreate(output, errno);
                std::string name = hidden_;
                for (unsigned char c : r) name += "abcdefghijklmnopqrstuvwxyz0123456789"[c % 36];
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    path_ = name;
                    unnamed_ = false;
                    registerTempFile(path_);
                    break;
                }
                if (errno != EEXIST || attempt == 100) cannotCreate(output, errno);
            }
        }
        stream_->close();
        if (::rename(path_.c_str(), output.c_str()) != 0) cannotCreate(output, errno);
        unregisterTempFile(path_);
        path_.clear();
        fs::path dir = fs::path(output).parent_path();
        if (dir.empty()) dir = ".";
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);  // the rename itself survives a crash
            ::close(dfd);
        }
    }

private:
    std::string hidden_;  // folder + "." + output name + "."
    std::string path_;
    bool unnamed_ = false;
    std::unique_ptr<cipher::FileStream> stream_;
};

cipher::FileCipher makeSystem(int n) {
    constexpr cipher::Algorithm kSystems[4] = {cipher::Algorithm::Blowfish, cipher::Algorithm::Des,
                                               cipher::Algorithm::TripleDes,
                                               cipher::Algorithm::Aes256};
    return cipher::FileCipher(kSystems[n]);
}

void copyAll(cipher::Stream& in, cipher::Stream& out) {
    std::vector<char> buf(cipher::FileStream::kBufferSize);
    for (std::size_t got; (got = in.read(buf.data(), buf.size())) > 0;) out.write(buf.data(), got);
}

}  // namespace

void runSystems(const std::string& input, const std::string& output,
                const std::array<std::string, 4>& passphrases, bool encrypt) {
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        const int n = encrypt ? i : 3 - i;
        if (!passphrases[n].empty()) order.push_back(n);
    }
    // A pipe would hang the open; a device or a folder has no size to go by.
    struct stat st {};
    if (::stat(input.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw cipher::CipherError(lok_text::notARegularFile(cipher::absolutePath(input)));
    auto in = std::make_unique<cipher::FileStream>(input, cipher::FileMode::OpenRead);
    if (order.empty()) note(lok_text::kPlainCopy);
    std::unique_ptr<TempFile> previous;  // the last step's result, input of this one
    for (std::size_t k = 0; k < std::max<std::size_t>(order.size(), 1); ++k) {
        auto next = std::make_unique<TempFile>(output);
        if (order.empty()) {
            copyAll(*in, next->stream());
        } else {
            const int n = order[k];
            auto layer = makeSystem(n);
            layer.setKeyFromPassphrase(passphrases[n]);
            ProgressLine progress(
                lok_text::layerProgress(encrypt, lok_text::systemLabel(n + 1, kSystemNames[n])));
            layer.setProgress([&](std::uint64_t done, std::uint64_t total) {
                progress.update(done, total);
            });
            if (encrypt) layer.encryptStream(*in, next->stream());
            else layer.decryptStream(*in, next->stream());
            // The layers go by the size the input had when it was opened;
            // more bytes after it (a file that grew, or a /proc file that
            // reports no size) would be left out without a word.
            char more;
            if (k == 0 && encrypt && in->read(&more, 1) != 0)
                throw cipher::CipherError(lok_text::changedWhileRead(cipher::absolutePath(input)));
        }
        in.reset();
        previous.reset();
        if (k + 1 < order.size()) {
            next->stream().flush();
            in = std::make_unique<cipher::FileStream>(next->path(), cipher::FileMode::OpenRead);
            previous = std::move(next);
        } else {
            next->commitTo(output);
        }
    }
}

}  // namespace qm
