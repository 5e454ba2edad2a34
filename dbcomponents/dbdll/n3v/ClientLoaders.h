// ClientLoaders.h - the loaders of the common-services library and of the client library, and
// the two process-wide loader objects (defined with the driver's ordered statics). Each loads and
// binds in its constructor; entry points are written only then and read without a lock after.
#pragma once

#include "ClientLibrary.h"
#include "DllLoader.h"

// The files looked for, in order: the common-services pair, then the client pair.
extern const char* const kClientLibraryFiles[4];

class HalCSDll : public DllLoader {
  public:
    HalCSDll();
    ~HalCSDll() override = default;

    uint32_t Load() override;

    CsCtxAllocEntry cs_ctx_alloc = nullptr;
    CsCtxDropEntry cs_ctx_drop = nullptr;
    CsConvertEntry cs_convert = nullptr;
    CsDtCrackEntry cs_dt_crack = nullptr;
};

class HalCTDll : public DllLoader {
  public:
    HalCTDll();
    ~HalCTDll() override = default;

    uint32_t Load() override;

    CtConAllocEntry ct_con_alloc = nullptr;
    CtDiagEntry ct_diag = nullptr;
    CtConPropsEntry ct_con_props = nullptr;
    CtConnectEntry ct_connect = nullptr;
    CtConDropEntry ct_con_drop = nullptr;
    CtPollEntry ct_poll = nullptr;
    CtResultsEntry ct_results = nullptr;
    CtCancelEntry ct_cancel = nullptr;
    CtInitEntry ct_init = nullptr;
    CtExitEntry ct_exit = nullptr;
    CtOptionsEntry ct_options = nullptr;
    CtGetDataEntry ct_get_data = nullptr;
    CtCmdDropEntry ct_cmd_drop = nullptr;
    CtCmdAllocEntry ct_cmd_alloc = nullptr;
    CtResInfoEntry ct_res_info = nullptr;
    CtDescribeEntry ct_describe = nullptr;
    CtCommandEntry ct_command = nullptr;
    CtSendEntry ct_send = nullptr;
    CtBindEntry ct_bind = nullptr;
    CtFetchEntry ct_fetch = nullptr;
    CtCloseEntry ct_close = nullptr;
};

// Built by the driver's static initialisers, the common-services loader first; destroyed in the
// reverse order when the driver unloads.
extern HalCSDll g_halCSDll;
extern HalCTDll g_halCTDll;
