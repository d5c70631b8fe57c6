#pragma once
// Byte streams for the cipher file and stream operations. Positions and sizes
// are 64-bit; files beyond 4 GiB work.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TStream {
public:
    virtual ~TStream() = default;

    // Returns fewer bytes than asked for only at the end of the stream.
    virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
    // Writes everything or throws ECipherException.
    virtual void Write(const void* Buffer, std::size_t Count) = 0;
    virtual std::uint64_t Size() = 0;
    virtual std::uint64_t Position() = 0;
    virtual void Seek(std::uint64_t Position) = 0;
};

enum class TFileMode { fmOpenRead, fmCreate };

// A POSIX file with one large buffer: small reads and writes are gathered,
// large ones go straight to the file, never one system call per block.
class TFileStream : public TStream {
public:
    // fmOpenRead opens an existing file for reading; fmCreate creates or
    // truncates it for reading and writing, new files with mode 0600. Failures
    // throw ECipherException with "Cannot open file "%s". %s" or
    // "Cannot create file "%s". %s" (full path, system error text).
    TFileStream(const std::string& FileName, TFileMode Mode);
    // Adopts an open descriptor; FileName is used in error texts only.
    TFileStream(int Fd, const std::string& FileName);
    ~TFileStream() override;  // closes quietly; call Close() to see errors

    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Read(void* Buffer, std::size_t Count) override;
    void Write(const void* Buffer, std::size_t Count) override;
    std::uint64_t Size() override;
    std::uint64_t Position() override;
    void Seek(std::uint64_t Position) override;

    void Flush();  // hands buffered bytes to the kernel
    void Sync();   // Flush, then fsync
    void Close();  // Flush and close; throws on failure

    int Handle() const { return fd_; }
    const std::string& FileName() const { return name_; }

    static constexpr std::size_t kBufferSize = 1 << 20;

private:
    [[noreturn]] void Fail(const char* what, int err) const;
    std::size_t RawRead(std::uint8_t* p, std::size_t n);
    void RawWrite(const std::uint8_t* p, std::size_t n);
    void DropReadBuffer();

    int fd_ = -1;
    std::string name_;
    std::vector<std::uint8_t> buf_;
    std::size_t readPos_ = 0, readLen_ = 0;  // unread bytes in buf_
    std::size_t pending_ = 0;                // unwritten bytes in buf_
    std::uint64_t pos_ = 0;                  // logical position
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> Data) : data_(std::move(Data)) {}

    std::size_t Read(void* Buffer, std::size_t Count) override;
    void Write(const void* Buffer, std::size_t Count) override;
    std::uint64_t Size() override { return data_.size(); }
    std::uint64_t Position() override { return pos_; }
    void Seek(std::uint64_t Position) override { pos_ = Position; }

    const std::vector<std::uint8_t>& Data() const { return data_; }
    std::vector<std::uint8_t>& Data() { return data_; }

private:
    std::vector<std::uint8_t> data_;
    std::uint64_t pos_ = 0;
};

// Absolute, normalised form of a path, as error texts show it.
std::string ExpandFileName(const std::string& FileName);
