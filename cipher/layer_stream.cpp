/*
 * Streams one layer of the block file through a held-back buffer. push copies the bytes held from
 * earlier calls into the caller's headroom just before the new data, transforms in place every
 * block it may, and stores the remainder in held_ for the next call. finish turns held_ into the
 * final block or its data. transformWhole neither reads nor changes held_. reset wipes held_ and
 * runs from the destructor, the moves and each exit of finish.
 */
#include "cipher/layer_stream.h"

#include <cstring>
#include <utility>

#include "cipher/block_file.h"
#include "cipher/cipher_error.h"
#include "cipher/secure.h"

namespace qm::cipher {

LayerStream::LayerStream(std::shared_ptr<const BlockCipher> cipher, Direction direction)
    : cipher_(std::move(cipher)), direction_(direction), blockSize_(cipher_->blockSize()) {}

LayerStream::~LayerStream() { reset(); }

LayerStream::LayerStream(LayerStream&& other) noexcept
    : cipher_(std::move(other.cipher_)),
      direction_(other.direction_),
      blockSize_(other.blockSize_),
      heldLength_(other.heldLength_) {
    std::memcpy(held_, other.held_, sizeof held_);
    // The source's held bytes are wiped once copied, so only this object keeps them.
    other.reset();
}

LayerStream& LayerStream::operator=(LayerStream&& other) noexcept {
    if (this != &other) {
        // Wipes this object's own held bytes before they are overwritten.
        reset();
        cipher_ = std::move(other.cipher_);
        direction_ = other.direction_;
        blockSize_ = other.blockSize_;
        heldLength_ = other.heldLength_;
        std::memcpy(held_, other.held_, sizeof held_);
        other.reset();
    }
    return *this;
}

void LayerStream::reset() {
    secureZero(held_, sizeof held_);
    heldLength_ = 0;
}

std::span<std::uint8_t> LayerStream::push(std::uint8_t* data, std::size_t n) {
    const std::size_t bs = blockSize_;
    std::uint8_t* start = data - heldLength_;
    if (heldLength_ != 0) std::memcpy(start, held_, heldLength_);
    const std::size_t total = heldLength_ + n;
    // Example with 8-byte blocks: 4 held plus n = 20 gives total 24 and whole 24. Decrypting, out
    // is 16 and 8 are held; encrypting, out is 24 and nothing is held.
    const std::size_t whole = total / bs * bs;
    std::size_t out;
    if (direction_ == Direction::Encrypt) {
        out = whole;
        cipher_->encryptBlocks(start, start, out / bs);
    } else {
        // The last whole block may be the final one.
        out = whole == 0 ? 0 : whole - bs;
        cipher_->decryptBlocks(start, start, out / bs);
    }
    heldLength_ = total - out;
    std::memcpy(held_, start + out, heldLength_);
    return {start, out};
}

void LayerStream::transformWhole(std::uint8_t* data, std::size_t n) const {
    if (direction_ == Direction::Encrypt)
        cipher_->encryptBlocks(data, data, n / blockSize_);
    else
        cipher_->decryptBlocks(data, data, n / blockSize_);
}

std::size_t LayerStream::finish(std::uint8_t* out) {
    const std::size_t bs = blockSize_;
    std::uint8_t block[kLargestBlock] = {};
    std::size_t length;
    if (direction_ == Direction::Encrypt) {
        std::memcpy(block, held_, heldLength_);
        // The last byte is the count of data bytes, below bs here: 5 data bytes give zero fill and
        // a last byte of 5.
        block[bs - 1] = std::uint8_t(heldLength_);
        cipher_->encryptBlocks(block, block, 1);
        length = bs;
    } else {
        if (heldLength_ < bs) {
            reset();
            throw CipherError(kInvalidFileFormat);
        }
        // Only the first block of held_ is decrypted; any partial tail behind it is dropped.
        cipher_->decryptBlocks(held_, block, 1);
        try {
            checkFinalBlock(block, bs);
        } catch (...) {
            secureZero(block, sizeof block);
            reset();
            throw;
        }
        length = block[bs - 1];
    }
    std::memcpy(out, block, length);
    secureZero(block, sizeof block);
    reset();
    return length;
}

}  // namespace qm::cipher
