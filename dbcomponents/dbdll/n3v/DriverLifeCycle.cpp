// DriverLifeCycle.cpp - the entry points that start and end the legacy driver for its caller and
// set the calling thread's language: the language libraries are looked for only between them.
#include "LanguageModule.h"
#include "LanguageStore.h"
#include "LibMain.h"
#include "ResDllCache.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

// The legacy driver's language libraries are "N4VST<language>.dll" beside its own file.
constexpr const char* kLanguageLibraryBaseName = "N4VST";

}  // namespace

LegacyStatus DB_API SQLInitDriver(ErrorTextBuffer error) {
    (void)error;
    g_resDllCache.Init(g_legacyInstance, kLanguageLibraryBaseName);
    // The caller's language is loaded now, so that its first message needs no look at the disk.
    CurrentLanguageModule();
    return kLegacyOk;
}

LegacyStatus DB_API SQLTerminateDriver(ErrorTextBuffer error) {
    (void)error;
    g_resDllCache.Term();
    return kLegacyOk;
}

LegacyStatus DB_API SQLSetLanguage(const char* language) {
    g_languageStore.SetLanguage(language);
    return kLegacyOk;
}
