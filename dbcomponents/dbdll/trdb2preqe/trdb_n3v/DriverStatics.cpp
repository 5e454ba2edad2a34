// DriverStatics.cpp - every static object of the driver interface and of the legacy driver whose
// construction order matters, defined here in that order. Objects in one translation unit are
// constructed top to bottom and destroyed bottom to top; the DLL entry routine runs after all of
// them are built on process attach, and before any is destroyed on process detach.
//
// Order of construction (destruction is the reverse):
//  1. LocaleCodePages          - the 154 rows of locale code to code page, built from the plain rows
//                                of olddb/LocaleCodePageRows.
//  2. g_cachedLocale           - the code-page cache's locale, the empty string (g_cachedCodePage
//                                starts at 0).
//  3. g_preQEN3VDll            - the legacy entry-point table: all 58 slots empty, every flag clear,
//                                index support 0. Its destructor unloads nothing.
//  4. g_dbLock                 - the export layer's critical section.
//  5. g_languageStore          - the legacy driver's per-thread language store (per-thread storage on),
//     g_resDllCache            - then its cache of language resource libraries.
//  6. g_halCSDll               - the common-services library loader, which loads and binds at once,
//     g_halCTDll               - then the client library loader, likewise.
//  7. g_bigEndianHost          - 1 when the first byte of the 32-bit integer 1 is 0, else 0.
//  8. The support library's statics (spin locks, critical sections, constant dates and time zones)
//     are function-local or constant-initialised, so their place cannot be observed; the last
//     object here is g_loggerLock, the logging library's lock (its destructor leaves it when it is
//     still held, then deletes it).
//
// Globals written only at run time (g_moduleHandle, g_initCount, g_initMode, g_messageResources,
// g_localeName, g_legacyInstance, g_clientInitLock) need no place in this order.

#include "DriverState.h"
#include "LocaleCodePages.h"
#include "LogLock.h"
#include "PreQEN3VDll.h"
#include "n3v/ClientLoaders.h"
#include "n3v/HostByteOrder.h"
#include "n3v/LanguageStore.h"
#include "n3v/ResDllCache.h"

// 1. The locale-code table, from the shared rows.
const LocaleCodePageTable LocaleCodePages = BuildLocaleCodePages();

// 2. The code-page cache's locale code, empty until a code page is found.
MorlibKQ500::SWCharString g_cachedLocale;

// 3. The legacy entry-point table, every slot empty until it is bound.
PreQEN3VDll g_preQEN3VDll;

// 4. The export layer's lock.
platform::CriticalSection g_dbLock;

// 5. The legacy driver's language store (each thread its own language), then the cache of its
//    language libraries, empty until SQLInitDriver opens it.
LanguageStore g_languageStore(true);
ResDllCache g_resDllCache;

// 6. The client-library loaders: each loads and binds its library as it is built.
HalCSDll g_halCSDll;
HalCTDll g_halCTDll;

// 7. The byte order of the machine.
uint8_t g_bigEndianHost = FirstByteOfOneIsZero();

// 8. Last: the logging library's lock.
LogLock g_loggerLock;
