#pragma once
// Byte streams for the block-file routine. Sizes are 64-bit; inputs beyond
// 4 GiB work.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::cipher {

class Stream {
public:
    virtual ~Stream() = default;

    // Returns fewer bytes than asked for only at the end of the stream.
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    // Writes everything or throws CipherError.
    virtual void write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t size() = 0;
};

// Reads from the start of its bytes; writes append.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    std::size_t read(void* buffer, std::size_t count) override;
    void write(const void* buffer, std::size_t count) override;
    std::uint64_t size() override { return data_.size(); }

    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t>& data() { return data_; }

private:
    std::vector<std::uint8_t> data_;
    std::size_t readPos_ = 0;
};

// The path with the working folder in front when it is relative, "//" and
// "/./" made "/", and nothing else changed: "link/../doc" keeps its "..",
// which the kernel resolves from the link's target. Used for the file itself
// and for error texts alike.
std::string absolutePath(const std::string& fileName);

}  // namespace qm::cipher
