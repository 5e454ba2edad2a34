// DllWrap.h - one function of one library bound on first use, with an answer of the caller's in
// its place when the library or the function cannot be found.
#pragma once

#include <cstdint>
#include <mutex>

#include "morlib/Trace.h"
#include "platform/Abi.h"
#include "platform/Module.h"

namespace MorlibKQ500 {
namespace internal {

template <typename Function>
struct FunctionResult;
template <typename R, typename... Args>
struct FunctionResult<R (*)(Args...)> {
    using type = R;
};
template <typename R, typename... Args>
struct FunctionResult<R(DB_API*)(Args...)> {
    using type = R;
};

}  // namespace internal

// `Function` is the pointer type of the function, calling convention included.
template <typename Function>
class DllWrap {
  public:
    using Result = typename internal::FunctionResult<Function>::type;
    // Answers in place of a function that cannot be found.
    using MissingHandler = Result (*)(const char* functionName, const char* libraryName);

    // Nothing is loaded until the first call. The names must outlive the object.
    DllWrap(const char* libraryName, const char* functionName, MissingHandler onMissing = nullptr)
        : onMissing_(onMissing), libraryName_(libraryName), functionName_(functionName) {}
    ~DllWrap() {
        if (module_ != nullptr) platform::freeLibrary(module_);
    }
    DllWrap(const DllWrap&) = delete;
    DllWrap& operator=(const DllWrap&) = delete;

    // Calls the function. When it cannot be found: the missing handler's answer, else (traced
    // when tracing is on) a value-initialised result.
    template <typename... Args>
    Result operator()(Args... args) {
        std::call_once(bound_, [this] { bind(); });
        if (function_ != nullptr) return function_(args...);
        if (onMissing_ != nullptr) return onMissing_(functionName_, libraryName_);
        if (IsTraceEnabled(kTraceGeneral, __FILE_NAME__))
            TraceFormat("Unable to locate function %s in %s\n", functionName_, libraryName_);
        return Result();
    }

  private:
    void bind() {
        module_ = platform::loadLibrary(libraryName_);
        if (module_ != nullptr)
            function_ = reinterpret_cast<Function>(platform::bindSymbol(module_, functionName_));
    }

    MissingHandler onMissing_;
    const char* libraryName_;
    const char* functionName_;
    platform::ModuleHandle module_ = nullptr;
    Function function_ = nullptr;
    std::once_flag bound_;
};

}  // namespace MorlibKQ500
