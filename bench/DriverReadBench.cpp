// DriverReadBench.cpp - the driver's read path beside the raw client loop it stands on, in one
// run: the 100 000 rows of the benchmark server's wide table read through the loaded driver
// (DbExecuteQuery, then DbReadRecordEx into buffers the bindings adopted) and through ct_fetch
// with ct_get_data column by column, both on a synchronous connection as the driver's is by
// default. Prints the best time of each over a few rounds, their ratio, the driver's records
// alone (DbReadRecord, no values handed over), and the driver's resident memory after the first
// 10 000 rows and after the last.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "DbInterface.h"
#include "HaldenBenchServer.h"
#include "host/DriverLoader.h"
#include "host/HostLogon.h"
#include "host/HostQuery.h"
#include "host/QueryArguments.h"
#include "platform/Module.h"
#include "platform/Process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times three passes a round over the same table: the raw client loop, the driver with values, and
// the driver without them. main loads the driver, resolves its exports into a table of function
// pointers, logs on once and builds one query that every driver pass reuses, while each raw pass
// opens a session of its own. A pass reports failure as a negative time, and the first one ends
// the run, so the printed figures come only from complete reads. Both clocks start after the
// connection exists and before the query is sent.
constexpr int kRounds = 3;
constexpr int kMemoryMark = 10000;
constexpr size_t kBufferBytes = 64;
constexpr const char16_t* kLocale = u"EN";

// The value type each column of the wide table reads as, which its adopted buffer asks for.
constexpr DbValueType kColumnTypes[bench::kColumns] = {
    kDbTypeInt32,    kDbTypeInt64,  kDbTypeNumber, kDbTypeString, kDbTypeString,
    kDbTypeCurrency, kDbTypeDateTime, kDbTypeNumber, kDbTypeInt16, kDbTypeBoolean,
};

double seconds(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

// The raw loop: one pass over the rows, or a negative time when it fails.
double rawPass() {
    // A fresh session for each pass; its destructor ends the context on every return below, and
    // connecting stays outside the timed part.
    bench::Session session;
    if (!session.open(false)) return -1;
    char buffer[bench::kTextRoom];
    const Clock::time_point start = Clock::now();
    if (!session.startQuery()) return -1;
    int rows = 0;
    // The loop ends alike at the end of the data (0) and on a failed fetch (-1); the row count
    // after it tells the two apart.
    while (session.fetch() == 1) {
        for (int32_t column = 1; column <= bench::kColumns; ++column) {
            int32_t received = 0;
            // The session was opened synchronous, so completed() hands the answer back unchanged
            // and no poll is timed.
            const int32_t answer = session.completed(
                ct_get_data(session.command, column, buffer, sizeof buffer, &received));
            // One call has to finish the column: any other answer, HAL_SUCCEED included, fails the
            // whole pass.
            if (answer != HAL_END_OF_COLUMN && answer != HAL_END_OF_DATA) return -1;
        }
        ++rows;
    }
    const double elapsed = seconds(Clock::now() - start);
    // Only a full read counts: 99 999 rows give -1, not a slightly better time.
    return rows == bench::kRows ? elapsed : -1;
}

// The driver's entry points as pointers resolved at run time. decltype takes each signature from
// the declaration without calling the function, so a changed declaration changes the pointer type
// with it.
struct DriverExports {
    decltype(&DbInitialize) initialize;
    decltype(&DbTerminate) terminate;
    decltype(&DbLogonServer) logOn;
    decltype(&DbLogoffServer) logOff;
    decltype(&DbFreeLogonInfo) freeLogonInfo;
    decltype(&DbExecuteQuery) execute;
    decltype(&DbCloseRowset) close;
    decltype(&DbBindToFieldEx) bindEx;
    decltype(&DbReadRecordEx) readRecordEx;
    decltype(&DbFreeFieldBinding) freeBinding;
};

// The result of one pass. seconds stays -1 until every check has passed, and residentAtMark stays
// 0 when the read ends before row 10 000.
struct DriverPass {
    double seconds = -1;
    size_t residentAtMark = 0;
    size_t residentAtEnd = 0;
};

// One pass through the driver on a logged-on server handle: every value into its adopted
// buffer, or with `recordsOnly` the records alone.
DriverPass driverPass(const DriverExports& exports, DbServerHandle* server,
                      const host::HostQuery& query, bool recordsOnly) {
    DriverPass pass;
    // One buffer a column, declared before the bindings and never resized, so the addresses given
    // to the driver hold for the whole read.
    std::vector<std::vector<uint8_t>> buffers(bench::kColumns, std::vector<uint8_t>(kBufferBytes));
    std::vector<DbBindingHandle*> bindings;
    const BuildOptions options;
    DbRowsetHandle* rowset = nullptr;
    const Clock::time_point start = Clock::now();
    // Nothing is bound yet, so this return has no bindings to free, and the untouched -1 marks the
    // pass as failed.
    if (exports.execute(server, kQueryModeDefault, query.description(), &options, 0, 0, &rowset, 0,
                        nullptr) != kDbOk)
        return pass;
    bool adopted = true;
    for (uint32_t column = 0; column < bench::kColumns; ++column) {
        FieldBindingRequest request;
        request.field.mode = kFieldRefByPosition;
        // Positions count from 1: index 0 asks for position 1, index 9 for position 10.
        request.field.position = column + 1;
        request.buffer = buffers[column].data();
        request.bufferSize = kBufferBytes;
        // The types follow the order of the columns in the server's create table statement; a
        // column added or moved there has to move in kColumnTypes too.
        request.valueType = kColumnTypes[column];
        uint16_t usingClientInfo = 0;
        DbBindingHandle* binding = nullptr;
        exports.bindEx(rowset, &request, &usingClientInfo, &binding, nullptr);
        bindings.push_back(binding);
        // The flag starts at 0, so a binding counts as adopted only when the driver sets it to 1.
        // A single refusal fails the pass at the end, though the rows are still read.
        adopted = adopted && usingClientInfo == 1;
    }
    uint16_t isNull[bench::kColumns];
    uint32_t types[bench::kColumns];
    uint32_t ownership[bench::kColumns];
    int notRead1 = 0, notRead2 = 0;
    int rows = 0;
    // A count of 0 asks for no values from the same call, so both kinds of pass run the same loop
    // over the same bindings.
    const uint32_t count = recordsOnly ? 0 : bench::kColumns;
    while (exports.readRecordEx(rowset, kReadNextRecord, 0, nullptr, bindings.data(), &notRead1,
                                &notRead2, count, isNull, types, ownership, nullptr) == kDbOk) {
        // Taken once, exactly at row 10 000, and within the timed part.
        if (++rows == kMemoryMark) pass.residentAtMark = platform::residentMemoryBytes();
    }
    // The clock stops before the second memory reading and the clean-up, which therefore cost the
    // driver nothing.
    const double elapsed = seconds(Clock::now() - start);
    // Read while the bindings and the rowset still exist, so the figure includes what they hold.
    pass.residentAtEnd = platform::residentMemoryBytes();
    for (DbBindingHandle* binding : bindings) exports.freeBinding(binding);
    exports.close(rowset, nullptr);
    if (adopted && rows == bench::kRows) pass.seconds = elapsed;
    return pass;
}

// Finds the driver relative to the program, not the working directory: a program at /x/bin/bench
// gives /x/bin/../lib/libtrdb_n3v.so.
std::string driverPath() {
    const std::string program = platform::moduleFileName(nullptr);
    return program.substr(0, program.find_last_of('/')) + "/../lib/libtrdb_n3v.so";
}

// Fn is deduced from the slot, so the looked-up address takes the type of the field it is stored
// in; false when the name was not found.
template <typename Fn>
bool bind(const host::DriverLoader& loader, Fn& slot, const char* name) {
    slot = loader.entryAs<Fn>(name);
    return slot != nullptr;
}

int fail(const char* why) {
    std::fprintf(stderr, "driver_read_bench: %s\n", why);
    return 1;
}

}  // namespace

int main() {
    // The first call of server() creates the server and fills its table, so that cost falls before
    // any timing.
    if (!bench::server().ok()) return fail("the benchmark server could not be made");
    host::DriverLoader loader;
    std::string message;
    if (!loader.load(driverPath(), host::DriverLoader::Mode::Lenient, message))
        return fail(message.c_str());
    DriverExports exports{};
    // The chain stops at the first export not found, and no export is called before all have been
    // resolved.
    if (!bind(loader, exports.initialize, "DbInitialize") ||
        !bind(loader, exports.terminate, "DbTerminate") ||
        !bind(loader, exports.logOn, "DbLogonServer") ||
        !bind(loader, exports.logOff, "DbLogoffServer") ||
        !bind(loader, exports.freeLogonInfo, "DbFreeLogonInfo") ||
        !bind(loader, exports.execute, "DbExecuteQuery") ||
        !bind(loader, exports.close, "DbCloseRowset") ||
        !bind(loader, exports.bindEx, "DbBindToFieldEx") ||
        !bind(loader, exports.readRecordEx, "DbReadRecordEx") ||
        !bind(loader, exports.freeBinding, "DbFreeFieldBinding"))
        return fail("the driver lacks an export the benchmark calls");
    const InitializeInfo init{sizeof(InitializeInfo), 0, 0};
    if (exports.initialize(&init, kLocale, nullptr) != kDbOk) return fail("DbInitialize failed");
    // The same server, database and login names that BenchServer sets up, here in UTF-16; a change
    // there has to be repeated here.
    host::HostLogon logon{{u"Server", u"benchserver"},
                          {u"Database", u"bench"},
                          {u"User ID", u"bench"},
                          {u"Password", u"bench"}};
    const LogonOptions logonOptions{sizeof(LogonOptions), 0, 0};
    DbServerHandle* server = nullptr;
    LogonInfo* used = nullptr;
    if (exports.logOn(logon.info(), &used, &logonOptions, 0, kLocale, &server, nullptr) != kDbOk)
        return fail("the logon failed");
    // The driver hands back a logon record through used; it is released through the driver's own
    // export.
    exports.freeLogonInfo(used);

    // Builds a command line of 22 entries: the table pair, then ten --field pairs from wide.c1 to
    // wide.c10.
    std::vector<std::string> arguments = {"--table", "bench.dbo.wide=wide"};
    for (int column = 1; column <= bench::kColumns; ++column)
        arguments.insert(arguments.end(), {"--field", "wide.c" + std::to_string(column)});
    host::QueryArguments parsed;
    std::string why;
    for (size_t i = 0; i < arguments.size(); ++i)
        host::takeQueryArgument(arguments, i, parsed, why);
    const host::HostQuery query(parsed);

    double bestRaw = 1e30;
    double bestDriver = 1e30;
    double bestRecords = 1e30;
    DriverPass last;
    // The three passes take turns within a round, so a slow spell of the machine tends to touch
    // all of them.
    for (int round = 0; round < kRounds; ++round) {
        const double raw = rawPass();
        const DriverPass pass = driverPass(exports, server, query, false);
        const DriverPass records = driverPass(exports, server, query, true);
        if (raw < 0) return fail("the raw loop failed");
        if (pass.seconds < 0 || records.seconds < 0)
            return fail("the driver's read failed or adopted no buffer");
        // The minimum is kept because other load on the machine can only add time to a pass.
        bestRaw = std::min(bestRaw, raw);
        bestDriver = std::min(bestDriver, pass.seconds);
        bestRecords = std::min(bestRecords, records.seconds);
        // Keeps the pass that hands over values, so the memory printed below is that of the last
        // round's full read.
        last = pass;
        std::printf("round %d: raw loop %.3f s, driver %.3f s, driver records alone %.3f s\n",
                    round + 1, raw, pass.seconds, records.seconds);
    }
    std::printf("rows %d, columns %d\n", bench::kRows, bench::kColumns);
    std::printf("raw ct_get_data loop: %.3f s (best of %d)\n", bestRaw, kRounds);
    std::printf("driver DbReadRecordEx: %.3f s (best of %d)\n", bestDriver, kRounds);
    // Above 1 the driver is slower: 0.300 s against 0.200 s prints 1.50.
    std::printf("ratio driver / raw: %.2f\n", bestDriver / bestRaw);
    std::printf("driver DbReadRecord alone: %.3f s (ratio %.2f)\n", bestRecords,
                bestRecords / bestRaw);
    std::printf("driver resident memory after %d rows: %zu KiB, after the last: %zu KiB\n",
                kMemoryMark, last.residentAtMark / 1024, last.residentAtEnd / 1024);
    // The server handle is given back before the driver is terminated.
    exports.logOff(server, nullptr);
    exports.terminate(kLocale, nullptr);
    return 0;
}
