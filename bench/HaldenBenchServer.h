// HaldenBenchServer.h - the server the Halden benchmarks read: one table "wide" of 100 000 rows of
// 10 columns of the common datatypes, made once a run in a folder of its own, and a raw client
// session on it, synchronous or asynchronous, every answer waited for as the driver waits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "halden/client.h"
#include "halden/control.h"

namespace bench {

inline constexpr int kRows = 100000;
inline constexpr int kColumns = 10;
inline constexpr int32_t kTextRoom = 256;
inline constexpr const char* kServer = "benchserver";
inline constexpr const char* kDatabase = "bench";
inline constexpr const char* kLogin = "bench";
inline constexpr const char* kQuery = "select * from wide";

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
            hal_ctl_create_database(kServer, kDatabase) == 1 &&
            hal_ctl_add_login(kServer, kLogin, kLogin, kDatabase) == 1 &&
            hal_ctl_run_sql(
                kServer, kDatabase,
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
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    bool ok() const { return ok_; }
    std::filesystem::path interfaces() const { return folder_ / "interfaces"; }

  private:
    std::filesystem::path folder_;
    bool ok_ = false;
};

// The one server of a run.
inline BenchServer& server() {
    static BenchServer instance;
    return instance;
}

// A client connection with its command, synchronous or asynchronous as the driver's may be.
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

}  // namespace bench
