// LanguageModule.cpp - the calling thread's language looked up in the process's cache.
#include "LanguageModule.h"

#include "LanguageStore.h"
#include "ResDllCache.h"

platform::ModuleHandle CurrentLanguageModule() {
    return g_resDllCache.GetModule(g_languageStore.GetLanguage().text);
}
