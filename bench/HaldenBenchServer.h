// HaldenBenchServer.h - the server the Halden benchmarks read: one table "wide" of 100 000 rows of
// 10 columns of the common datatypes, made once a run in a folder of its own, and a raw client
// session on it as the driver's connection reads: ct_fetch, then ct_get_data column by column.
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

// A client connection with its command, synchronous or asynchronous as the driver's would be.
struct Session {
    HalContext* context = nullptr;
    HalConnection* connection = nullptr;
    HalCommand* command = nullptr;
    bool asynchronous = false;

    bool open(bool async = false) {
        asynchronous = async;
        char user[] = "bench";
        int32_t io = HAL_IO_ASYNCHRONOUS;
        int32_t reportCompletions = 0;
        return cs_ctx_alloc(HAL_VERSION_CURRENT, &context) == HAL_SUCCEED &&
               ct_init(context, HAL_VERSION_CURRENT) == HAL_SUCCEED &&
               ct_con_alloc(context, &connection) == HAL_SUCCEED &&
               ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, user, HAL_NUL_TERMINATED,
                            nullptr) == 1 &&
               ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_PASSWORD, user, HAL_NUL_TERMINATED,
                            nullptr) == 1 &&
               ct_connect(connection, kServer, HAL_NUL_TERMINATED) == HAL_SUCCEED &&
               (!async || (ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_NETWORK_IO, &io,
                                        HAL_UNUSED, nullptr) == HAL_SUCCEED &&
                           ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_POLL_SUPPRESSED,
                                        &reportCompletions, HAL_UNUSED, nullptr) == HAL_SUCCEED)) &&
               ct_cmd_alloc(connection, &command) == HAL_SUCCEED;
    }
    ~Session() {
        ct_exit(context, HAL_EXIT_FORCED);
        cs_ctx_drop(context);
    }

    // The answer of a call, once it is done: on an asynchronous connection a pending call is
    // waited for, as the driver's pending check does.
    int32_t done(int32_t status) const {
        if (!asynchronous || status != HAL_PENDING) return status;
        HalCommand* completed = nullptr;
        int32_t id = 0;
        int32_t outcome = status;
        const int32_t polled =
            ct_poll(nullptr, connection, HAL_NO_TIME_LIMIT, nullptr, &completed, &id, &outcome);
        return polled == HAL_SUCCEED ? outcome : HAL_FAIL;
    }

    bool startQuery() {
        int32_t type = 0;
        return done(ct_cancel(nullptr, command, HAL_CANCEL_ALL)) == HAL_SUCCEED &&
               ct_command(command, HAL_LANGUAGE_COMMAND, kQuery, HAL_NUL_TERMINATED, HAL_UNUSED) ==
                   HAL_SUCCEED &&
               done(ct_send(command)) == HAL_SUCCEED &&
               done(ct_results(command, &type)) == HAL_SUCCEED && type == HAL_RESULT_ROWS;
    }

    bool fetch() {
        int32_t rows = 0;
        return done(ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows)) == HAL_SUCCEED;
    }
};

}  // namespace bench
