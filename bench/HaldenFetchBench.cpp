// HaldenFetchBench.cpp - reading 100 000 rows of 10 columns through ct_fetch from the embedded
// server: with every column bound, and column by column with ct_get_data as the driver reads.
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

    bool open() {
        char user[] = "bench";
        return cs_ctx_alloc(HAL_VERSION_CURRENT, &context) == HAL_SUCCEED &&
               ct_init(context, HAL_VERSION_CURRENT) == HAL_SUCCEED &&
               ct_con_alloc(context, &connection) == HAL_SUCCEED &&
               ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, user, HAL_NUL_TERMINATED,
                            nullptr) == 1 &&
               ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_PASSWORD, user, HAL_NUL_TERMINATED,
                            nullptr) == 1 &&
               ct_connect(connection, kServer, HAL_NUL_TERMINATED) == HAL_SUCCEED &&
               ct_cmd_alloc(connection, &command) == HAL_SUCCEED;
    }
    ~Session() {
        ct_exit(context, HAL_EXIT_FORCED);
        cs_ctx_drop(context);
    }

    bool startQuery() {
        int32_t type = 0;
        return ct_cancel(nullptr, command, HAL_CANCEL_ALL) == HAL_SUCCEED &&
               ct_command(command, HAL_LANGUAGE_COMMAND, kQuery, HAL_NUL_TERMINATED, HAL_UNUSED) ==
                   HAL_SUCCEED &&
               ct_send(command) == HAL_SUCCEED && ct_results(command, &type) == HAL_SUCCEED &&
               type == HAL_RESULT_ROWS;
    }
};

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
