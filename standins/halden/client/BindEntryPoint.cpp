// BindEntryPoint.cpp - the exported ct_bind, alone in its file: the library build without it
// leaves this file out.
#include "ConnectionRegistry.h"
#include "GuardedEntry.h"
#include "HalCommand.h"
#include "halden/client.h"
#include "platform/Abi.h"

extern "C" DB_EXPORT int32_t ct_bind(HalCommand* command, int32_t column, HalDataFormat* format,
                                     void* buffer, int32_t* copied, int16_t* indicator) {
    return halden::guardedEntry("ct_bind", command, [&]() -> int32_t {
        if (!halden::commandRegistry().contains(command)) return HAL_FAIL;
        if (column == HAL_UNUSED && format == nullptr && buffer == nullptr && copied == nullptr &&
            indicator == nullptr)
            return command->clearBindings();
        return command->bind(column, format, buffer, copied, indicator);
    });
}
