// HaldenFetchBench.cpp - reading 100 000 rows of 10 columns through ct_fetch from the embedded
// server: with every column bound, and column by column with ct_get_data as the driver reads.
#include <benchmark/benchmark.h>

#include <vector>

#include "HaldenBenchServer.h"

namespace {

using bench::kColumns;
using bench::kRows;
using bench::server;
using bench::Session;

void BM_FetchBoundColumns(benchmark::State& state) {
    Session session;
    if (!server().ok() || !session.open()) {
        state.SkipWithError("no benchmark server");
        return;
    }
    std::vector<std::vector<char>> buffers(kColumns, std::vector<char>(64));
    int64_t rowsRead = 0;
    for (auto _ : state) {
        if (!session.startQuery()) {
            state.SkipWithError("query failed");
            return;
        }
        for (int32_t column = 1; column <= kColumns; ++column) {
            HalDataFormat format{};
            ct_describe(session.command, column, &format);
            format.maxLength = 64;
            format.count = 1;
            ct_bind(session.command, column, &format, buffers[column - 1].data(), nullptr, nullptr);
        }
        int32_t rows = 0;
        while (ct_fetch(session.command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows) == HAL_SUCCEED)
            ++rowsRead;
        benchmark::DoNotOptimize(buffers.data());
    }
    if (rowsRead != static_cast<int64_t>(state.iterations()) * kRows)
        state.SkipWithError("rows missing");
    state.SetItemsProcessed(rowsRead);
    state.counters["rows"] = kRows;
}

void BM_FetchWithGetData(benchmark::State& state) {
    Session session;
    if (!server().ok() || !session.open()) {
        state.SkipWithError("no benchmark server");
        return;
    }
    char buffer[256];
    int64_t rowsRead = 0;
    for (auto _ : state) {
        if (!session.startQuery()) {
            state.SkipWithError("query failed");
            return;
        }
        int32_t rows = 0;
        while (ct_fetch(session.command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows) ==
               HAL_SUCCEED) {
            for (int32_t column = 1; column <= kColumns; ++column) {
                int32_t received = 0;
                ct_get_data(session.command, column, buffer, sizeof buffer, &received);
            }
            ++rowsRead;
        }
        benchmark::DoNotOptimize(buffer);
    }
    if (rowsRead != static_cast<int64_t>(state.iterations()) * kRows)
        state.SkipWithError("rows missing");
    state.SetItemsProcessed(rowsRead);
    state.counters["rows"] = kRows;
}

BENCHMARK(BM_FetchBoundColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchWithGetData)->Unit(benchmark::kMillisecond);

}  // namespace
