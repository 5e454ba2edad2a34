// LegacyTestStatics.cpp - the legacy driver's ordered statics for programs that link it directly
// (the tests and the binding probe), in the driver's own order.
#include "n3v/ClientLoaders.h"
#include "n3v/HostByteOrder.h"
#include "n3v/LanguageStore.h"
#include "n3v/ResDllCache.h"

LanguageStore g_languageStore(true);
ResDllCache g_resDllCache;
HalCSDll g_halCSDll;
HalCTDll g_halCTDll;
uint8_t g_bigEndianHost = FirstByteOfOneIsZero();
