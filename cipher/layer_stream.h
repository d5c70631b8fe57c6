#pragma once
// The block-file format of one layer as a streaming transform: input arrives
// in chunks of any size and is transformed in place as it comes. A layer holds
// back what it cannot finish yet: encrypting, the bytes short of a whole block
// (they end up in the final block); decrypting, also the last whole block,
// since only the end of the input shows that it was the final one. The bytes
// this gives are exactly those of encryptBlockFile and decryptBlockFile,
// whatever the chunking.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "cipher/block_cipher.h"
#include "cipher/systems.h"

namespace qm::cipher {

enum class Direction : std::uint8_t { Encrypt, Decrypt };

class LayerStream {
public:
    // The key schedule is shared: keys derived once serve many files.
    LayerStream(std::shared_ptr<const BlockCipher> cipher, Direction direction);
    ~LayerStream();  // wipes the bytes held back
    LayerStream(LayerStream&& other) noexcept;
    LayerStream& operator=(LayerStream&& other) noexcept;

    std::size_t blockSize() const { return blockSize_; }
    Direction direction() const { return direction_; }
    // Bytes a push may use right before its data: twice the block size.
    std::size_t headroom() const { return 2 * blockSize_; }

    // Transforms the `n` bytes at `data`, together with the bytes held back so
    // far, in place. The held-back bytes are first put right before `data`,
    // where the caller leaves headroom() bytes free. Returns the output: it
    // starts at most headroom() bytes before `data` and ends at or before
    // data + n; whatever follows it is held back.
    std::span<std::uint8_t> push(std::uint8_t* data, std::size_t n);

    // Transforms `n` bytes, a whole number of blocks, in place, block by
    // block, with nothing held back and the layer left as it is: for a part
    // of the input known not to reach its final blocks. May run on several
    // threads at once.
    void transformWhole(std::uint8_t* data, std::size_t n) const;

    // The end of the input: writes the last output to `out` (room for
    // blockSize() bytes) and returns its length. Encrypting, that is the final
    // block; decrypting, the data of the final block (bytes after the last
    // whole block are ignored). Decrypting throws CipherError
    // kInvalidFileFormat for an input shorter than a block or a final block no
    // encryption can have written. Either way the layer is then empty and
    // ready for the next input.
    std::size_t finish(std::uint8_t* out);

    // Drops the bytes held back (after a failure or a cancel elsewhere).
    void reset();

private:
    std::shared_ptr<const BlockCipher> cipher_;
    Direction direction_;
    std::size_t blockSize_;
    std::uint8_t held_[2 * kLargestBlock] = {};  // a final block may wait behind one more
    std::size_t heldLength_ = 0;
};

}  // namespace qm::cipher
