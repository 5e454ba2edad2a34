// LegacyTestStatics.cpp - the legacy driver's ordered statics for programs that link it directly
// (the tests and the binding probe), in the driver's own order.
#include "n3v/ClientLoaders.h"

HalCSDll g_halCSDll;
HalCTDll g_halCTDll;
