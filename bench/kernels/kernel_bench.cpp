// In-memory throughput of each cipher path. "one thread, 16 KiB" matches what
// `openssl speed -evp` measures (one thread, its largest buffer); "all cores,
// 1 MiB" is what a file layer runs (the file routine's chunk).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cipher/aes_core.h"
#include "cipher/aes_vaes.h"
#include "cipher/block_cipher.h"
#include "cipher/cpu.h"
#include "cipher/des_bitslice.h"
#include "cipher/parallel.h"

namespace {

using namespace qm::cipher;
using Maker = std::function<std::unique_ptr<BlockCipher>()>;

const std::uint8_t kKey[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

std::unique_ptr<BlockCipher> portable(const std::function<std::unique_ptr<BlockCipher>()>& make) {
    setForcePortable(true);
    auto c = make();
    setForcePortable(false);
    return c;
}

void run(benchmark::State& state, const Maker& make, std::size_t bytes, unsigned threads) {
    const auto cipher = make();
    if (!cipher) {
        state.SkipWithError("path not available on this CPU");
        return;
    }
    setParallelThreads(threads);
    std::vector<std::uint8_t> buf(bytes, 0x5A);
    const std::size_t blocks = bytes / cipher->blockSize();
    for (auto _ : state) {
        cipher->encryptBlocks(buf.data(), buf.data(), blocks);
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    setParallelThreads(0);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    state.SetLabel(cipher->provider());
}

void registerPath(const std::string& name, const Maker& make) {
    benchmark::RegisterBenchmark((name + "/1thread/16KiB").c_str(),
                                 [=](benchmark::State& s) { run(s, make, 16 << 10, 1); })
        ->UseRealTime();
    benchmark::RegisterBenchmark((name + "/allcores/1MiB").c_str(),
                                 [=](benchmark::State& s) { run(s, make, 1 << 20, 0); })
        ->UseRealTime();
}

struct Registrar {
    Registrar() {
        registerPath("aes256", [] { return makeAes(kKey, 32); });
        registerPath("aes256-vaes256", []() -> std::unique_ptr<BlockCipher> {
            if (!cpuHasVaes256() || cpuHasVaes512()) return nullptr;  // the 512 machine picks 512
            return makeAesVaes(kKey, 32);
        });
        registerPath("aes256-aesni", []() -> std::unique_ptr<BlockCipher> {
            return cpuHasAesNi() ? makeAesNi(kKey, 32) : nullptr;
        });
        registerPath("aes256-portable", [] { return makeAesPortable(kKey, 32); });
        registerPath("des", [] { return makeDes(kKey); });
        registerPath("des-portable", [] { return portable([] { return makeDes(kKey); }); });
        registerPath("3des", [] { return makeTripleDes(kKey); });
        registerPath("3des-portable", [] { return portable([] { return makeTripleDes(kKey); }); });
        registerPath("blowfish", [] { return makeBlowfish(kKey); });
    }
};
const Registrar registrar;

}  // namespace

BENCHMARK_MAIN();
