// FakeClient.cpp - a client library that exports the 21 ct_ entry points the driver binds (all but
// ct_bind when built with FAKE_CLIENT_WITHOUT_BIND) and records the calls that concern a context.
#include <string>

#include "FakeJournal.h"

namespace {

std::string number(int32_t value) {
    return std::to_string(value);
}

}  // namespace

extern "C" {

DB_EXPORT int DB_API DllMain(void* module, uint32_t reason, void* /*reserved*/) {
    return fake::entryRoutine(module, reason);
}

DB_EXPORT int32_t ct_init(void*, int32_t version) {
    return fake::call("ct_init", number(version));
}

DB_EXPORT int32_t ct_exit(void*, int32_t option) {
    return fake::call("ct_exit", number(option));
}

// The rest only need to be there; a call of one is recorded by its name.
#define FAKE_ENTRY(name, ...)             \
    DB_EXPORT int32_t name(__VA_ARGS__) { \
        return fake::call(#name, "");     \
    }

FAKE_ENTRY(ct_con_alloc, void*, void**)
FAKE_ENTRY(ct_diag, void*, int32_t, int32_t, int32_t, void*)
FAKE_ENTRY(ct_con_props, void*, int32_t, int32_t, void*, int32_t, int32_t*)
FAKE_ENTRY(ct_connect, void*, const char*, int32_t)
FAKE_ENTRY(ct_con_drop, void*)
FAKE_ENTRY(ct_poll, void*, void*, int32_t, void**, void**, int32_t*, int32_t*)
FAKE_ENTRY(ct_results, void*, int32_t*)
FAKE_ENTRY(ct_cancel, void*, void*, int32_t)
FAKE_ENTRY(ct_options, void*, int32_t, int32_t, void*, int32_t, int32_t*)
FAKE_ENTRY(ct_get_data, void*, int32_t, void*, int32_t, int32_t*)
FAKE_ENTRY(ct_cmd_drop, void*)
FAKE_ENTRY(ct_cmd_alloc, void*, void**)
FAKE_ENTRY(ct_res_info, void*, int32_t, void*, int32_t, int32_t*)
FAKE_ENTRY(ct_describe, void*, int32_t, void*)
FAKE_ENTRY(ct_command, void*, int32_t, const void*, int32_t, int32_t)
FAKE_ENTRY(ct_send, void*)
#ifndef FAKE_CLIENT_WITHOUT_BIND
FAKE_ENTRY(ct_bind, void*, int32_t, void*, void*, int32_t*, int16_t*)
#endif
FAKE_ENTRY(ct_fetch, void*, int32_t, int32_t, int32_t, int32_t*)
FAKE_ENTRY(ct_close, void*, int32_t)

}  // extern "C"
