#pragma once
// Layers chained in memory: what one layer gives out goes straight into the
// next, chunk by chunk, so a file passes every layer in one read and one
// write, in constant memory, with nothing in between on disk.
//
// Every layer is a block cipher applied block by block, with its padding only
// at the end. So any stretch of the input that starts at a multiple of 16
// bytes and stays clear of the end gives its output at the same place and of
// the same size, whatever comes before or after it: such stretches go through
// all layers on the cores side by side, one chunk per core, and only the last
// bytes go through the layers' held-back final blocks.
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

static_assert(std::all_of(kSystems.begin(), kSystems.end(),
                          [](const auto& s) { return kLargestBlock % s.blockSize == 0; }),
              "a stretch aligned to the largest block must be aligned to every block");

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

    // Every layer in turn over `n` bytes in place, with nothing held back:
    // for a stretch that starts at a multiple of kWholeAlign bytes from the
    // input's start, is a multiple of kWholeAlign long, and ends at least
    // kFinalReserve bytes before the input's end. Safe on several threads.
    void transformWhole(std::uint8_t* data, std::size_t n) const;
    // A multiple of every layer's block.
    static constexpr std::size_t kWholeAlign = kLargestBlock;
    // What the final blocks and padding of every layer can take away (each
    // holds back at most two blocks), so that each layer's final block lies
    // in what finish() sees.
    static constexpr std::size_t kFinalReserve = 2 * kLargestBlock * kSystemCount;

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
    // Checked before every read and every write: once true, the pass stops
    // within one chunk and writes nothing more.
    const std::atomic<bool>* cancel = nullptr;
    // Input bytes taken so far, after every chunk and once at the end.
    std::function<void(std::uint64_t bytesIn)> progress;
    // A failed write does not stop the pass: the rest is transformed and
    // dropped, so that a decryption's final blocks are still checked, and
    // the error comes back in ChainResult::writeError.
    bool continueAfterWriteError = false;
    // Starts writing each chunk to the disk as soon as it is written
    // (sync_file_range) and flushes on a helper thread every 64 MiB, so that
    // a flush at the end has little left to wait for. Only for outputs that
    // will be flushed. A failed flush counts as a failed write: a write-back
    // error is told to one flush only, and the closing one would miss it.
    bool startWriteback = false;
    // With no output descriptor: takes the output in order instead of
    // dropping it, e.g. to compare it with what it should be.
    std::function<void(std::span<const std::uint8_t>)> consume;
    // The output's bytes written so far, after every write to `outFd`.
    std::function<void(std::uint64_t bytesOut)> written;
    // Every input byte once, in order, as read (before any layer), and every
    // output byte once, in order, as written to `outFd`: a MAC of the file
    // that is decrypted or written, without a second read.
    std::function<void(std::span<const std::uint8_t>)> inputSeen;
    std::function<void(std::span<const std::uint8_t>)> outputSeen;
    // Where the input comes from instead of `inFd` (ignored then): fills up
    // to n bytes, fewer only at the end, e.g. from a ReadAhead.
    std::function<std::size_t(std::uint8_t* to, std::size_t n)> read;
    // Bytes read per chunk (rounded down to a multiple of 16); one chunk per
    // core and two more are the pass's memory.
    std::size_t chunkSize = 1u << 20;
};

struct ChainResult {
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    int writeError = 0;  // errno of the first failed write or flush, continueAfterWriteError only
};

// Reads `inFd` to its end (a file, a pipe), passes everything through the
// chain and writes the output to `outFd` (-1: dropped) at its offset. The
// calling thread reads, writes in order and reports progress; helper threads,
// one per core, transform the chunks in between. Does not flush or close
// either descriptor.
ChainResult runChain(LayerChain& chain, int inFd, int outFd, const ChainOptions& options = {});

}  // namespace qm::cipher
