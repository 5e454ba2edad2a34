// LoaderRecords.cpp - the load error of each thread, the error mode and the load-call count, and
// the calls of Module.h that only read them.
#include "LoaderRecords.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/Module.h"
#include "platform/ModuleTestHooks.h"

namespace platform {
namespace {

// Plain bytes, so that the text survives any thread-exit code that still fails a load.
constexpr size_t kLoadErrorSize = 1024;
thread_local char t_loadError[kLoadErrorSize];

constinit std::atomic<uint32_t> g_errorMode{0};
constinit std::atomic<uint32_t> g_loadLibraryCalls{0};

}  // namespace

namespace detail {

size_t copyTerminated(std::string_view text, char* out, size_t size) {
    size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return length;
}

void setLoadError(std::string_view reason) {
    copyTerminated(reason, t_loadError, kLoadErrorSize);
}

bool countLoadLibraryCall(const char* name) {
    g_loadLibraryCalls.fetch_add(1);
    if (name != nullptr && name[0] != '\0') return true;
    setLoadError("no module name given");
    return false;
}

}  // namespace detail

std::string lastLoadError() {
    return t_loadError;
}

uint32_t setErrorMode(uint32_t mode) {
    return g_errorMode.exchange(mode);
}

uint32_t test::loadLibraryCalls() {
    return g_loadLibraryCalls.load();
}

}  // namespace platform
