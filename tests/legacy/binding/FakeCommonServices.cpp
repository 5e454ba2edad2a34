// FakeCommonServices.cpp - a common-services library that exports the four cs_ entry points the
// driver binds and records each call. A failed allocation leaves a stray context pointer behind,
// so that a caller who keeps it shows.
#include <string>

#include "FakeJournal.h"

namespace {

int g_context;  // every context handed out is this one
int g_stray;    // what a failed allocation leaves in the caller's pointer

}  // namespace

extern "C" {

DB_EXPORT int DB_API DllMain(void* module, uint32_t reason, void* /*reserved*/) {
    return fake::entryRoutine(module, reason);
}

DB_EXPORT int32_t cs_ctx_alloc(int32_t version, void** context) {
    const int32_t answer = fake::call("cs_ctx_alloc", std::to_string(version));
    *context = answer == fake::kSucceed ? static_cast<void*>(&g_context) : &g_stray;
    return answer;
}

DB_EXPORT int32_t cs_ctx_drop(void* context) {
    return fake::call("cs_ctx_drop", context == &g_context ? "" : "unknown");
}

DB_EXPORT int32_t cs_convert(void*, const void*, const void*, const void*, void*, int32_t*) {
    return fake::call("cs_convert", "");
}

DB_EXPORT int32_t cs_dt_crack(void*, int32_t, const void*, void*) {
    return fake::call("cs_dt_crack", "");
}

}  // extern "C"
