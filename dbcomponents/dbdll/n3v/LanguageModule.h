// LanguageModule.h - where the legacy driver loads a text from: the module of the calling
// thread's language, as every message, dialog and catalog SQL piece asks for it.
#pragma once

#include "platform/Module.h"

// g_resDllCache's module for g_languageStore's language of the calling thread; null while the
// cache is closed (a string load from null then reads the program's own resources).
platform::ModuleHandle CurrentLanguageModule();
