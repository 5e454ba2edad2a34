// DbErrorsTest.cpp - every legacy status as its Db error code, the error records MakeDbError hands
// to the host (out of memory included) with their trace, and their release by DbFreeErrorInfo.
#include "DbErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "AllocationFaultScope.h"
#include "FakeLoggingLibrary.h"
#include "HostMemory.h"

namespace {

using MorlibKQ500::SWCharString;

// The table covers 0 to 18 one by one, then three larger values that give 11. Several statuses
// share a code, as 6 and 12 both give 202, so a code does not lead back to its status.
struct StatusCase {
    LegacyStatus status;
    DbError code;
};

// clang-format off
const StatusCase kStatuses[] = {
    {0, 0},    {1, 11},   {2, 10},  {3, 220},  {4, 222},  {5, 221},
    {6, 202},  {7, 11},   {8, 13},  {9, 1},    {10, 210}, {11, 11},
    {12, 202}, {13, 11},  {14, 11}, {15, 300}, {16, 0},   {17, 20},
    {18, 11},  {100, 11}, {0x7FFFFFFFu, 11},   {0xFFFFFFFFu, 11},
};
// clang-format on

TEST(ToDbErrorCode, MapsEveryLegacyStatus) {
    for (const StatusCase& c : kStatuses) EXPECT_EQ(ToDbErrorCode(c.status), c.code) << c.status;
}

// Every record a test makes is released again, so that blocksOutstanding shows what leaked.
class ErrorRecords : public ::testing::Test {
  protected:
    // The allocation limit is lifted first, so that it does not reach the next test. The record
    // has to be released before the count is compared, or it would itself show as a leak.
    void TearDown() override {
        hostmemory::test::allowAllAllocations();
        DbFreeErrorInfo(record_);
        EXPECT_EQ(hostmemory::test::blocksOutstanding(), blocksAtStart_);
    }

    ErrorInfoEntry* record_ = nullptr;
    // Taken when the fixture is constructed, before the test body allocates anything.
    const int64_t blocksAtStart_ = hostmemory::test::blocksOutstanding();
};

TEST_F(ErrorRecords, SuccessLeavesThePlaceAsItWas) {
    // A local object serves as the earlier record and record_ stays null, so TearDown does not try
    // to release it.
    ErrorInfoEntry earlier{};
    ErrorInfoEntry* place = &earlier;
    EXPECT_EQ(MakeDbError(0, u"ignored", &place, SWCharString()), kDbOk);
    EXPECT_EQ(place, &earlier);
    // Status 16 maps to success too, and makes no record either.
    EXPECT_EQ(MakeDbError(16, u"ignored", &place, SWCharString()), kDbOk);
    EXPECT_EQ(place, &earlier);
}

TEST_F(ErrorRecords, StillExecutingCarriesTheLegacyMessage) {
    const char16_t message[] = u"The server is still busy";
    // The message is a local array, so the pointer comparison below can tell a copy from the
    // caller's own text.
    EXPECT_EQ(MakeDbError(15, message, &record_, SWCharString(u"EN")), kDbStillExecuting);
    ASSERT_NE(record_, nullptr);
    EXPECT_EQ(record_->next, nullptr);
    EXPECT_EQ(record_->code, kDbStillExecuting);
    EXPECT_EQ(record_->reserved, 0u);
    ASSERT_NE(record_->message, nullptr);
    EXPECT_NE(record_->message, message);  // a copy the host owns
    EXPECT_EQ(std::u16string(record_->message), message);
}

TEST_F(ErrorRecords, AnEmptyMessageGivesAnEmptyTextAndAMissingOneNone) {
    EXPECT_EQ(MakeDbError(0xFFFFFFFFu, u"", &record_, SWCharString()), kDbFailed);
    ASSERT_NE(record_, nullptr);
    ASSERT_NE(record_->message, nullptr);
    EXPECT_EQ(record_->message[0], u'\0');
    DbFreeErrorInfo(record_);

    // MakeDbError does not release what the place holds, so the first record is released above.
    // Clearing the pointer keeps TearDown from releasing it again should the next call fail to
    // store one.
    record_ = nullptr;
    EXPECT_EQ(MakeDbError(8, nullptr, &record_, SWCharString()), kDbNotSupported);
    ASSERT_NE(record_, nullptr);
    EXPECT_EQ(record_->code, kDbNotSupported);
    EXPECT_EQ(record_->message, nullptr);
}

TEST_F(ErrorRecords, AnEarlierRecordInThePlaceIsReplacedNotReleased) {
    ASSERT_EQ(MakeDbError(3, u"first", &record_, SWCharString()), kDbNotFound);
    ErrorInfoEntry* first = record_;
    ASSERT_EQ(MakeDbError(6, u"second", &record_, SWCharString()), kDbCancelled);
    EXPECT_NE(record_, first);
    EXPECT_EQ(record_->next, nullptr);
    EXPECT_EQ(std::u16string(first->message), u"first");  // still the host's to release
    // TearDown knows just the record in record_, so the replaced one is released here.
    DbFreeErrorInfo(first);
}

TEST_F(ErrorRecords, ARecordThatCannotBeAllocatedGivesOutOfMemory) {
    ErrorInfoEntry earlier{};
    // Points at a local object. The call has to overwrite it with null, which also keeps TearDown
    // from releasing memory that did not come from the host allocator.
    record_ = &earlier;
    // The very first allocation fails, which is the record itself. Status 1 would give 11, but the
    // answer becomes out of memory.
    hostmemory::test::failAllocationsAfter(0);
    EXPECT_EQ(MakeDbError(1, u"lost", &record_, SWCharString()), kDbOutOfMemory);
    EXPECT_EQ(record_, nullptr);
}

TEST_F(ErrorRecords, AMessageThatCannotBeCopiedLeavesTheRecordWithout) {
    // One allocation succeeds, the record, and the second, the copy of the message, fails. The
    // code still tells the original error and not the lack of memory.
    hostmemory::test::failAllocationsAfter(1);
    EXPECT_EQ(MakeDbError(5, u"no columns", &record_, SWCharString()), kDbNoUsableColumns);
    ASSERT_NE(record_, nullptr);
    EXPECT_EQ(record_->code, kDbNoUsableColumns);
    EXPECT_EQ(record_->message, nullptr);
}

TEST_F(ErrorRecords, WithoutAPlaceTheCodeComesAlone) {
    // Without a place nothing is allocated, which the block count confirms.
    EXPECT_EQ(MakeDbError(2, u"memory", nullptr, SWCharString()), kDbOutOfMemory);
    EXPECT_EQ(MakeDbError(17, u"seventeen", nullptr, SWCharString()), kDbFromLegacyStatus17);
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), blocksAtStart_);
}

TEST_F(ErrorRecords, EachRecordIsTracedAtLevelOne) {
    drivertest::FakeLoggingLibrary library(false, 1);
    ASSERT_EQ(MakeDbError(15, u"busy", &record_, SWCharString()), kDbStillExecuting);
    ASSERT_EQ(library.traces().size(), 1u);
    const drivertest::LoggedRecord& trace = library.traces()[0];
    EXPECT_EQ(trace.sourceFile, "convert");
    EXPECT_EQ(trace.line, 866);
    EXPECT_EQ(trace.level, 1);
    EXPECT_EQ(trace.text, u"Error: message=busy, DbError=300");
    // Success is not traced.
    EXPECT_EQ(MakeDbError(0, u"fine", &record_, SWCharString()), kDbOk);
    EXPECT_EQ(library.traces().size(), 1u);
}

TEST_F(ErrorRecords, ATraceWithoutMemoryForItsTextIsLeftOutAndTheRecordMade) {
    drivertest::FakeLoggingLibrary library(false, 1);
    {
        // This scope refuses the allocations behind the trace text, while the record comes from
        // the host's allocator and is still made. It ends before the checks, which build strings
        // of their own.
        AllocationFaultScope fault(0);
        ASSERT_EQ(MakeDbError(1, u"lost trace", &record_, SWCharString()), kDbFailed);
    }
    EXPECT_TRUE(library.traces().empty());
    ASSERT_NE(record_, nullptr);
    EXPECT_EQ(std::u16string(record_->message), u"lost trace");
}

TEST_F(ErrorRecords, NothingIsTracedBelowTheLibrarysLevel) {
    // The library's level is 0 and an error is traced at level 1, so nothing may reach it.
    drivertest::FakeLoggingLibrary library(true, 0);
    ASSERT_EQ(MakeDbError(1, u"failed", &record_, SWCharString()), kDbFailed);
    EXPECT_TRUE(library.traces().empty());
}

TEST(DbFreeErrorInfo, AcceptsNull) {
    EXPECT_EQ(DbFreeErrorInfo(nullptr), kDbOk);
}

// A chain of three records with their messages, as a host builds one: all six blocks released.
TEST(DbFreeErrorInfo, ReleasesAHostsChainOfThreeCompletely) {
    const int64_t blocksAtStart = hostmemory::test::blocksOutstanding();
    ErrorInfoEntry* head = nullptr;
    // Each record is put in front of the previous one, so the finished chain reads "first", no
    // message, "third".
    const char16_t* messages[] = {u"third", nullptr, u"first"};
    for (const char16_t* message : messages) {
        auto* record = static_cast<ErrorInfoEntry*>(hostAlloc(sizeof(ErrorInfoEntry)));
        ASSERT_NE(record, nullptr);
        *record = {head, kDbFailed, DupWideString(message), 0};
        head = record;
    }
    // Three records and two messages make five blocks, since the null message takes none.
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), blocksAtStart + 5);
    EXPECT_EQ(DbFreeErrorInfo(head), kDbOk);
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), blocksAtStart);
}

}  // namespace
