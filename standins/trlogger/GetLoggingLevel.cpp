// GetLoggingLevel.cpp - the level question, which a build of the library may leave out.
#include "LoggerState.h"
#include "trlogger/LoggerEntryPoints.h"

extern "C" int32_t GetLoggingLevel() {
    return trlogger::LoggerState::instance().level();
}
