// InitializeLogger.cpp - the initialiser, which a build of the library may leave out: it reads
// the settings again, answers the assertion switch and fixes the level in effect.
#include "LogText.h"
#include "LoggerState.h"
#include "trlogger/LoggerEntryPoints.h"

extern "C" void InitializeLogger(uint8_t* assertions, int32_t level, int32_t flags) {
    using namespace trlogger;
    LoggerState& state = LoggerState::instance();
    state.reload();
    if (level >= 0) state.setLevel(level);
    const bool enabled = state.assertions();
    if (assertions != nullptr) *assertions = enabled ? 1 : 0;
    state.write(
        {"InitializeLogger", enabled ? "1" : "0", fieldOfNumber(level), fieldOfNumber(flags)});
}
