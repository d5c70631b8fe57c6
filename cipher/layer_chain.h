#pragma once
// Layers chained in memory: what one layer gives out goes straight into the
// next, chunk by chunk, so a file passes every layer in one read and one
// write, in constant memory, with nothing in between on disk. The block
// ciphers spread each chunk over the machine's cores themselves.
//
// runChain is the whole pass from one file descriptor to another; the desktop
// pipeline and lok use it alike. A pass that writes a file:
//
//     LayerChain chain;
//     chain.add(LayerStream(std::move(aes), Direction::Encrypt));
//     runChain(chain, inFd, outFd, {.cancel = &stop});
//
// Errors: CipherError kInvalidFileFormat from the layer whose final block is
// wrong (layersFinished() counts the layers that ended well before it),
// ChainIoError for a failed read or write, ChainCancelled when asked to stop.
// After any of them the chain is empty and can take the next input; what was
// already written to `outFd` is the caller's to throw away.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "cipher/layer_stream.h"

namespace qm::cipher {

class LayerChain {
public:
    // Layers run in the order they are added.
    void add(LayerStream layer);
    std::size_t size() const { return layers_.size(); }
    // Bytes a push may use right before its data.
    std::size_t headroom() const;

    // Every layer in turn, in place (LayerStream::push); headroom() bytes
    // before `data` must be free. With no layers the data comes out as it is.
    std::span<std::uint8_t> push(std::uint8_t* data, std::size_t n);

    // Ends the input of every layer in order and returns the output that
    // remained; valid until the next call. The first layer that fails throws.
    std::span<const std::uint8_t> finish();

    // Layers whose final block the last finish() got through.
    std::size_t layersFinished() const { return finished_; }

    // Drops every byte held back, e.g. after a failed read.
    void reset();

private:
    std::vector<LayerStream> layers_;
    std::vector<std::uint8_t> tail_;
    std::size_t finished_ = 0;
};

// A read (reading() true) or a write that failed with errno error().
class ChainIoError : public std::runtime_error {
public:
    ChainIoError(int error, bool reading);
    int error() const { return error_; }
    bool reading() const { return reading_; }

private:
    int error_;
    bool reading_;
};

class ChainCancelled : public std::runtime_error {
public:
    ChainCancelled();
};

struct ChainOptions {
    // Checked before every chunk: once true, the pass stops within one chunk.
    const std::atomic<bool>* cancel = nullptr;
    // Input bytes taken so far, after every chunk and once at the end.
    std::function<void(std::uint64_t bytesIn)> progress;
    // A failed write does not stop the pass: the rest is transformed and
    // dropped, so that a decryption's final blocks are still checked, and
    // the error comes back in ChainResult::writeError.
    bool continueAfterWriteError = false;
    // Starts writing each chunk to the disk as soon as it is written
    // (sync_file_range), so that a flush at the end has little left to wait
    // for. Only for outputs that will be flushed.
    bool startWriteback = false;
    // Bytes read per chunk; three chunks are the pass's memory.
    std::size_t chunkSize = 1u << 20;
};

struct ChainResult {
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    int writeError = 0;  // errno of the first failed write, continueAfterWriteError only
};

// Reads `inFd` to its end (a file, a pipe), passes everything through the
// chain and writes the output to `outFd` (-1: dropped) at its offset; writes
// run on a helper thread while the next chunk is read and transformed. Does
// not flush or close either descriptor.
ChainResult runChain(LayerChain& chain, int inFd, int outFd, const ChainOptions& options = {});

}  // namespace qm::cipher
