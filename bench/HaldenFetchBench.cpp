// HaldenFetchBench.cpp - reading 100 000 rows of 10 columns through ct_fetch from the embedded
// server: with every column bound in its own datatype, bound as text (as the driver's text
// binding does), and column by column with ct_get_data as the driver reads, synchronously and in
// asynchronous mode. Every answer is checked; only rows read whole count, as rows per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "halden/client.h"
#include "halden/control.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr int32_t kTextRoom = 256;
constexpr const char* kServer = "benchserver";
constexpr const char* kQuery = "select * from wide";

// A server with one table of kRows rows, made once for all benchmarks of the run.
class BenchServer {
  public:
    BenchServer() {
        std::random_device random;
        folder_ =
            std::filesystem::temp_directory_path() / ("halden-bench-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        hal_ctl_set_interfaces_file((folder_ / "interfaces").c_str());
        ok_ =
            hal_ctl_create_server(kServer, (folder_ / "server").c_str()) == 1 &&
            hal_ctl_create_database(kServer, "bench") == 1 &&
            hal_ctl_add_login(kServer, "bench", "bench", "bench") == 1 &&
            hal_ctl_run_sql(
                kServer, "bench",
                "create table wide (c1 int, c2 bigint, c3 float, c4 varchar(20), c5 char(10), "
                "c6 money, c7 datetime, c8 numeric(10,2), c9 smallint, c10 bit); "
                "insert into wide with recursive n(i) as (select 1 union all select i + 1 from n "
                "where i < 100000) select i, i * 1000003, i / 7.0, 'name ' || i, 'code', i * 1.25, "
                "'2020-01-01 10:00:00', i / 3.0, i % 30000, i % 2 from n; "
                "grant select on wide to public",
                nullptr, 0) == 1;
    }
    ~BenchServer() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool ok() const { return ok_; }

  private:
    std::filesystem::path folder_;
    bool ok_ = false;
};

BenchServer& server() {
    static BenchServer instance;
    return instance;
}

struct Session {
    HalContext* context = nullptr;
    HalConnection* connection = nullptr;
    HalCommand* command = nullptr;
    bool asynchronous = false;

    bool open(bool withAsynchronousIo) {
        char user[] = "bench";
        asynchronous = withAsynchronousIo;
        int32_t mode = HAL_IO_ASYNCHRONOUS, polled = 0;
        return cs_ctx_alloc(HAL_VERSION_CURRENT, &context) == HAL_SUCCEED &&
               ct_init(context, HAL_VERSION_CURRENT) == HAL_SUCCEED &&
               ct_con_alloc(context, &connection) == HAL_SUCCEED &&
               ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, user, HAL_NUL_TERMINATED,
                            nullptr) == 1 &&
               ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_PASSWORD, user, HAL_NUL_TERMINATED,
                            nullptr) == 1 &&
               (!asynchronous || (ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_NETWORK_IO,
                                               &mode, HAL_UNUSED, nullptr) == 1 &&
                                  ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_POLL_SUPPRESSED,
                                               &polled, HAL_UNUSED, nullptr) == 1)) &&
               ct_connect(connection, kServer, HAL_NUL_TERMINATED) == HAL_SUCCEED &&
               ct_cmd_alloc(connection, &command) == HAL_SUCCEED;
    }
    ~Session() {
        ct_exit(context, HAL_EXIT_FORCED);
        cs_ctx_drop(context);
    }

    // The answer of a call, waited for in asynchronous mode as the driver waits: a poll of the
    // connection without a time limit.
    int32_t completed(int32_t answer) {
        if (!asynchronous || answer != HAL_PENDING) return answer;
        HalCommand* done = nullptr;
        int32_t id = 0, status = 0;
        if (ct_poll(nullptr, connection, HAL_NO_TIME_LIMIT, nullptr, &done, &id, &status) !=
            HAL_SUCCEED)
            return HAL_FAIL;
        return status;
    }

    bool startQuery() {
        int32_t type = 0;
        return completed(ct_cancel(nullptr, command, HAL_CANCEL_ALL)) == HAL_SUCCEED &&
               ct_command(command, HAL_LANGUAGE_COMMAND, kQuery, HAL_NUL_TERMINATED, HAL_UNUSED) ==
                   HAL_SUCCEED &&
               completed(ct_send(command)) == HAL_SUCCEED &&
               completed(ct_results(command, &type)) == HAL_SUCCEED && type == HAL_RESULT_ROWS;
    }

    // The next row: 1 read, 0 at the end, -1 for any other answer.
    int fetch() {
        int32_t rows = 0;
        int32_t answer = completed(ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows));
        if (answer == HAL_SUCCEED) return 1;
        return answer == HAL_END_OF_DATA ? 0 : -1;
    }
};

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
