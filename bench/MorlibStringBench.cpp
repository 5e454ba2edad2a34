// MorlibStringBench.cpp - the support library's strings on 1 KiB texts: copying (sharing),
// appending and narrow-to-UTF-16 conversion, so that later changes to the storage rules stay
// honest.
#include <benchmark/benchmark.h>

#include <string>

#include "morlib/SAnsiString.h"
#include "morlib/SWCharString.h"

using namespace MorlibKQ500;

namespace {

// Times string operations on one fixed text of 1024 letters, which kiloText builds once and the
// benchmarks share. Each result goes through DoNotOptimize, so the compiler cannot drop the work
// being timed. Apart from the plain copy, every benchmark also reports throughput, counted as 1024
// bytes an iteration.
constexpr size_t kTextBytes = 1024;

const std::string& kiloText() {
    static const std::string text = [] {
        std::string built;
        // The size ends the loop while i picks the letter: 0 gives 'a', 26 gives 'a' again, and
        // the last, 1023, gives 'j'.
        for (size_t i = 0; built.size() < kTextBytes; ++i) built += static_cast<char>('a' + i % 26);
        return built;
    }();
    return text;
}

void copyShared(benchmark::State& state) {
    SAnsiString source(kiloText().c_str());
    for (auto _ : state) {
        SAnsiString copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(copyShared);

// A copy that is then changed: the first change copies the kilobyte.
void copyThenDetach(benchmark::State& state) {
    SAnsiString source(kiloText().c_str());
    for (auto _ : state) {
        SAnsiString copy(source);
        // The source still holds the text, so every iteration has to detach anew.
        copy += "!";
        benchmark::DoNotOptimize(copy.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(copyThenDetach);

// Sixteen appends of 64 bytes make one 1 KiB text.
void appendToKilobyte(benchmark::State& state) {
    const std::string piece = kiloText().substr(0, 64);
    for (auto _ : state) {
        SAnsiString text;
        for (int i = 0; i < 16; ++i) text += piece.c_str();
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(appendToKilobyte);

void appendOneCharacterAtATime(benchmark::State& state) {
    for (auto _ : state) {
        SWCharString text;
        // 1024 separate appends; the throughput below counts characters, not the 2048 bytes they
        // take in UTF-16.
        for (size_t i = 0; i < kTextBytes; ++i) text += u'x';
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(appendOneCharacterAtATime);

void narrowToWide(benchmark::State& state) {
    // Lives across the iterations, so from the second one on the conversion replaces a text
    // already there.
    SWCharString wide;
    for (auto _ : state) {
        wide.fromMBCS(kiloText().c_str());
        benchmark::DoNotOptimize(wide.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(narrowToWide);

void narrowIntoWideBuffer(benchmark::State& state) {
    SAnsiString narrow(kiloText().c_str());
    // One element more than the text, for a terminator; toWide is given the size in bytes, 2050,
    // not in characters.
    char16_t buffer[kTextBytes + 1];
    for (auto _ : state) {
        benchmark::DoNotOptimize(narrow.toWide(buffer, sizeof buffer));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(narrowIntoWideBuffer);

}  // namespace
