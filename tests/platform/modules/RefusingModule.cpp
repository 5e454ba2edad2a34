// RefusingModule.cpp - a module whose entry routine refuses process attach, as the driver does
// when its client libraries are missing; it records every reason it is given.
#include <string>

#include "Journal.h"
#include "platform/Abi.h"

extern "C" DB_EXPORT int DB_API DllMain(void* /*module*/, uint32_t reason, void* /*reserved*/) {
    journal::record("refuses " + std::to_string(reason));
    return reason == platform::kProcessAttach ? 0 : 1;
}
