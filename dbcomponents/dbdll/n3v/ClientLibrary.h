// ClientLibrary.h - the Halden client libraries as the legacy driver calls them: the handles and
// records under the client library's own names (their layouts are the client library's), the
// type of every entry point the driver binds, and the constants it passes and tells apart.
#pragma once

#include <cstdint>

#include "halden/client.h"

struct HalContext;     // common-services context
struct HalConnection;  // client connection
struct HalCommand;     // client command
struct HalDataFormat;  // describes a column, a binding or a side of a conversion
struct HalDateRecord;  // a date taken apart

// Entry points of the common-services library (plain C calling convention, as exported).
using CsCtxAllocEntry = int32_t (*)(int32_t version, HalContext** context);
using CsCtxDropEntry = int32_t (*)(HalContext* context);
using CsConvertEntry = int32_t (*)(HalContext* context, const HalDataFormat* sourceFormat,
                                   const void* source, const HalDataFormat* destinationFormat,
                                   void* destination, int32_t* resultLength);
using CsDtCrackEntry = int32_t (*)(HalContext* context, int32_t datatype, const void* value,
                                   HalDateRecord* date);

// Entry points of the client library.
using CtConAllocEntry = int32_t (*)(HalContext* context, HalConnection** connection);
using CtDiagEntry = int32_t (*)(HalConnection* connection, int32_t operation, int32_t type,
                                int32_t index, void* buffer);
using CtConPropsEntry = int32_t (*)(HalConnection* connection, int32_t action, int32_t property,
                                    void* value, int32_t length, int32_t* outLength);
using CtConnectEntry = int32_t (*)(HalConnection* connection, const char* server, int32_t length);
using CtConDropEntry = int32_t (*)(HalConnection* connection);
using CtPollEntry = int32_t (*)(HalContext* context, HalConnection* connection,
                                int32_t milliseconds, HalConnection** completedConnection,
                                HalCommand** completedCommand, int32_t* completedId,
                                int32_t* completionStatus);
using CtResultsEntry = int32_t (*)(HalCommand* command, int32_t* resultType);
using CtCancelEntry = int32_t (*)(HalConnection* connection, HalCommand* command, int32_t kind);
using CtInitEntry = int32_t (*)(HalContext* context, int32_t version);
using CtExitEntry = int32_t (*)(HalContext* context, int32_t option);
using CtOptionsEntry = int32_t (*)(HalConnection* connection, int32_t action, int32_t option,
                                   void* value, int32_t length, int32_t* outLength);
using CtGetDataEntry = int32_t (*)(HalCommand* command, int32_t column, void* buffer,
                                   int32_t bufferLength, int32_t* received);
using CtCmdDropEntry = int32_t (*)(HalCommand* command);
using CtCmdAllocEntry = int32_t (*)(HalConnection* connection, HalCommand** command);
using CtResInfoEntry = int32_t (*)(HalCommand* command, int32_t kind, void* buffer, int32_t length,
                                   int32_t* outLength);
using CtDescribeEntry = int32_t (*)(HalCommand* command, int32_t column, HalDataFormat* format);
using CtCommandEntry = int32_t (*)(HalCommand* command, int32_t type, const void* text,
                                   int32_t length, int32_t option);
using CtSendEntry = int32_t (*)(HalCommand* command);
using CtBindEntry = int32_t (*)(HalCommand* command, int32_t column, HalDataFormat* format,
                                void* buffer, int32_t* copied, int16_t* indicator);
using CtFetchEntry = int32_t (*)(HalCommand* command, int32_t type, int32_t offset, int32_t option,
                                 int32_t* rowsRead);
using CtCloseEntry = int32_t (*)(HalConnection* connection, int32_t option);

// The client library's own numbers, under the names this driver uses for them.
inline constexpr int32_t kClientSucceed = HAL_SUCCEED;    // every entry point's success
inline constexpr int32_t kClientUnused = HAL_UNUSED;      // an argument or length not used
// Library versions asked of cs_ctx_alloc and ct_init: the current one when both libraries were
// found under their current names, else the earlier one.
inline constexpr int32_t kClientVersionCurrent = HAL_VERSION_CURRENT;
inline constexpr int32_t kClientVersionEarlier = HAL_VERSION_EARLIER;
// ct_exit option that ends the context even with connections still open.
inline constexpr int32_t kClientExitForced = HAL_EXIT_FORCED;
