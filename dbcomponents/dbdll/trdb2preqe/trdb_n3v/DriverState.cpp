// DriverState.cpp - the process globals of the driver interface that are written only at run
// time; constant-initialised, so they need no place among the ordered statics.
#include "DriverState.h"

platform::ModuleHandle g_moduleHandle = nullptr;
int32_t g_initCount = 0;
std::atomic<uint32_t> g_initMode{0};
MessageResources* g_messageResources = nullptr;
char16_t* g_localeName = nullptr;
