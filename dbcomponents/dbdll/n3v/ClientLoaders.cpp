// ClientLoaders.cpp - the file names and entry-point lists of the two client-library loaders.
// A library that lacks an entry point stays loaded (and unusable) until its loader unloads.
#include "ClientLoaders.h"

// Loads the two client libraries and binds their entry points, each loader from its constructor.
// The names form two pairs, common services first and then the client library. Order within a pair
// matters: ClientContext asks for the current version only when both loaders report index 0.
// constinit has the table ready before any constructor that runs at start-up reads it.
constinit const char* const kClientLibraryFiles[4] = {"libhalcs.dll", "libqcs.dll", "libhalct.dll",
                                                      "libqct.dll"};

namespace {

const char* const* const kCommonServicesFiles = kClientLibraryFiles;
// Skips the common-services pair, so index 0 here is libhalct.dll.
const char* const* const kClientFiles = kClientLibraryFiles + 2;

}  // namespace

HalCSDll::HalCSDll() {
    loaded_ = Load();
}

uint32_t HalCSDll::Load() {
    platform::CriticalSectionGuard hold(lock_);
    if (!LoadFirstOf(kCommonServicesFiles)) return 0;
    // Each failed Bind adds 1 and the rest are still tried, so one missing name of four leaves
    // three bound and Load returns 0.
    int missing = 0;
    missing += !Bind("cs_ctx_alloc", cs_ctx_alloc);
    missing += !Bind("cs_ctx_drop", cs_ctx_drop);
    missing += !Bind("cs_convert", cs_convert);
    missing += !Bind("cs_dt_crack", cs_dt_crack);
    return missing == 0 ? 1 : 0;
}

HalCTDll::HalCTDll() {
    loaded_ = Load();
}

uint32_t HalCTDll::Load() {
    platform::CriticalSectionGuard hold(lock_);
    if (!LoadFirstOf(kClientFiles)) return 0;
    int missing = 0;
    missing += !Bind("ct_con_alloc", ct_con_alloc);
    missing += !Bind("ct_diag", ct_diag);
    missing += !Bind("ct_con_props", ct_con_props);
    missing += !Bind("ct_connect", ct_connect);
    missing += !Bind("ct_con_drop", ct_con_drop);
    missing += !Bind("ct_poll", ct_poll);
    missing += !Bind("ct_results", ct_results);
    missing += !Bind("ct_cancel", ct_cancel);
    missing += !Bind("ct_init", ct_init);
    missing += !Bind("ct_exit", ct_exit);
    missing += !Bind("ct_options", ct_options);
    missing += !Bind("ct_get_data", ct_get_data);
    missing += !Bind("ct_cmd_drop", ct_cmd_drop);
    missing += !Bind("ct_cmd_alloc", ct_cmd_alloc);
    missing += !Bind("ct_res_info", ct_res_info);
    missing += !Bind("ct_describe", ct_describe);
    missing += !Bind("ct_command", ct_command);
    missing += !Bind("ct_send", ct_send);
    missing += !Bind("ct_bind", ct_bind);
    missing += !Bind("ct_fetch", ct_fetch);
    missing += !Bind("ct_close", ct_close);
    // A single missing entry point is enough for 0, which the constructor stores in loaded_.
    return missing == 0 ? 1 : 0;
}
