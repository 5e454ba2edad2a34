// HaldenFetchBench.cpp - reading 100 000 rows of 10 columns through ct_fetch from the embedded
// server: with every column bound in its own datatype, bound as text (as the driver's text
// binding does), and column by column with ct_get_data as the driver reads, synchronously and in
// asynchronous mode. Every answer is checked; only rows read whole count, as rows per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "HaldenBenchServer.h"

namespace {

using bench::kColumns;
using bench::kRows;
using bench::kTextRoom;
using bench::server;
using bench::Session;

// How every column of the row is taken: bound in its own datatype, bound as text, or read with
// ct_get_data.
enum class Reading { Bound, BoundAsText, GetData };

void fetchAll(benchmark::State& state, Reading reading, bool asynchronous) {
    Session session;
    if (!server().ok() || !session.open(asynchronous)) {
        state.SkipWithError("no benchmark server");
        return;
    }
    std::vector<std::vector<char>> buffers(kColumns, std::vector<char>(kTextRoom));
    int64_t rowsRead = 0;
    for (auto _ : state) {
        if (!session.startQuery()) {
            state.SkipWithError("query failed");
            return;
        }
        for (int32_t column = 1; column <= kColumns && reading != Reading::GetData; ++column) {
            HalDataFormat format{};
            if (ct_describe(session.command, column, &format) != HAL_SUCCEED) {
                state.SkipWithError("describe failed");
                return;
            }
            if (reading == Reading::BoundAsText) {
                format.datatype = HAL_DT_CHAR;
                format.format = HAL_FMT_NUL_TERMINATED;
            }
            format.maxLength = kTextRoom;
            format.count = 1;
            if (ct_bind(session.command, column, &format, buffers[column - 1].data(), nullptr,
                        nullptr) != HAL_SUCCEED) {
                state.SkipWithError("bind failed");
                return;
            }
        }
        int fetched = 0;
        while ((fetched = session.fetch()) == 1) {
            for (int32_t column = 1; column <= kColumns && reading == Reading::GetData; ++column) {
                int32_t received = 0;
                int32_t answer =
                    ct_get_data(session.command, column, buffers[0].data(), kTextRoom, &received);
                if (answer != HAL_END_OF_COLUMN && answer != HAL_END_OF_DATA) {
                    state.SkipWithError("ct_get_data failed");
                    return;
                }
            }
            ++rowsRead;
        }
        if (fetched < 0) {
            state.SkipWithError("ct_fetch failed");
            return;
        }
        benchmark::DoNotOptimize(buffers.data());
    }
    if (rowsRead != static_cast<int64_t>(state.iterations()) * kRows)
        state.SkipWithError("rows missing");
    state.SetItemsProcessed(rowsRead);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rowsRead), benchmark::Counter::kIsRate);
}

void BM_FetchBoundColumns(benchmark::State& state) {
    fetchAll(state, Reading::Bound, false);
}
void BM_FetchBoundAsText(benchmark::State& state) {
    fetchAll(state, Reading::BoundAsText, false);
}
void BM_FetchWithGetData(benchmark::State& state) {
    fetchAll(state, Reading::GetData, false);
}
void BM_FetchWithGetDataAsynchronous(benchmark::State& state) {
    fetchAll(state, Reading::GetData, true);
}

BENCHMARK(BM_FetchBoundColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchBoundAsText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchWithGetData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchWithGetDataAsynchronous)->Unit(benchmark::kMillisecond);

}  // namespace
