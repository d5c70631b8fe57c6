#pragma once
// Byte streams for the cipher's file and stream operations. Positions and
// sizes are 64-bit; files beyond 4 GiB work.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cipher/descriptor.h"

namespace qm::cipher {

class Stream {
public:
    virtual ~Stream() = default;

    // Returns fewer bytes than asked for only at the end of the stream.
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    // Writes everything or throws CipherError.
    virtual void write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t size() = 0;
    virtual std::uint64_t position() = 0;
    virtual void seek(std::uint64_t position) = 0;
};

enum class FileMode { OpenRead, Create };

// A POSIX file with one large buffer: small reads and writes are gathered,
// large ones go straight to the file, never one system call per block.
class FileStream : public Stream {
public:
    // OpenRead opens an existing file for reading; Create creates or
    // truncates it for reading and writing, new files with mode 0600. Failures
    // throw CipherError with "Cannot open file "%s". %s" or
    // "Cannot create file "%s". %s" (full path, system error text).
    FileStream(const std::string& fileName, FileMode mode);
    // Adopts an open descriptor; fileName is used in error texts only.
    FileStream(int fd, const std::string& fileName);
    ~FileStream() override;  // closes quietly; call close() to see errors

    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t read(void* buffer, std::size_t count) override;
    void write(const void* buffer, std::size_t count) override;
    std::uint64_t size() override;
    std::uint64_t position() override;
    void seek(std::uint64_t position) override;

    void flush();  // hands buffered bytes to the kernel
    void sync();   // flush, then fsync
    void close();  // flush and close; throws on failure

    int handle() const { return fd_.get(); }
    const std::string& fileName() const { return name_; }

    static constexpr std::size_t kBufferSize = 1 << 20;

private:
    [[noreturn]] void fail(const char* what, int err) const;
    std::size_t rawRead(std::uint8_t* p, std::size_t n);
    void rawWrite(const std::uint8_t* p, std::size_t n);
    void dropReadBuffer();

    UniqueFd fd_;
    std::string name_;
    std::vector<std::uint8_t> buf_;
    std::size_t readPos_ = 0, readLen_ = 0;  // unread bytes in buf_
    std::size_t pending_ = 0;                // unwritten bytes in buf_
    std::uint64_t pos_ = 0;                  // logical position
};

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    std::size_t read(void* buffer, std::size_t count) override;
    void write(const void* buffer, std::size_t count) override;
    std::uint64_t size() override { return data_.size(); }
    std::uint64_t position() override { return pos_; }
    void seek(std::uint64_t position) override { pos_ = position; }

    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t>& data() { return data_; }

private:
    std::vector<std::uint8_t> data_;
    std::uint64_t pos_ = 0;
};

// Absolute, normalised form of a path, as error texts show it.
std::string absolutePath(const std::string& fileName);

}  // namespace qm::cipher
