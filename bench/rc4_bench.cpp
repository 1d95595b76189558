#include <benchmark/benchmark.h>

#include <vector>

#include "rc4.h"

namespace {

void BM_CryptBlock(benchmark::State& state) {
    zandrel::Rc4 c;
    c.Start(QByteArray("0123456789abcdef"));
    std::vector<std::uint8_t> buffer(std::size_t(state.range(0)), 0x5a);
    for (auto _ : state) {
        c.CryptBlock(buffer.data(), buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CryptBlock)->Arg(16)->Arg(1024)->Arg(16384)->Arg(1 << 20);

void BM_CryptByte(benchmark::State& state) {
    zandrel::Rc4 c;
    c.Start(QByteArray("0123456789abcdef"));
    std::vector<std::uint8_t> buffer(std::size_t(state.range(0)), 0x5a);
    for (auto _ : state) {
        for (auto& b : buffer) b = c.CryptByte(b);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CryptByte)->Arg(16384);

}  // namespace
