// CSharedLibrary.cpp - the counted library handle over the platform's loader: two tries at a
// name, functions bound by name, the last share freeing the library, and the failure texts.
#include "morlib/CSharedLibrary.h"

#include <atomic>
#include <new>
#include <string>
#include <utility>

#include "morlib/Assert.h"
#include "morlib/CompanyRegistry.h"
#include "morlib/Paths.h"
#include "morlib/SystemErrorText.h"
#include "morlib/Trace.h"
#include "platform/Module.h"

namespace MorlibKQ500 {

// The record that the handles of one loaded library share.
struct CSharedLibrary::Impl {
    std::atomic<int32_t> count{1};
    platform::ModuleHandle m_hDll = nullptr;
    SAnsiString name;
    bool freeOnRelease = true;
};

namespace {

constexpr const char* kLibraryExtension = ".dll";
constexpr const char* kSharedFolderValue = "BINDIR";
constexpr char kPathSeparator = '\\';

// Records `code` as the thread's last error and answers its text followed by the loader's own
// reason for the failure.
SAnsiString loaderFailureText(uint32_t code) {
    setLastSystemError(code);
    SAnsiString text = getSystemErrorText(code);
    std::string reason = platform::lastLoadError();
    if (!reason.empty()) text << " (" << reason.c_str() << ")";
    return text;
}

}  // namespace

CSharedLibrary::CSharedLibrary(const SAnsiString& name, uint32_t flags, bool freeOnRelease) {
    try {
        Load(name, flags, freeOnRelease);
    } catch (const CSharedLibraryException&) {
        // The handle stays empty; callers ask isLoaded() or GetFunction().
    }
}

CSharedLibrary::CSharedLibrary(const CSharedLibrary& other) noexcept : m_libImpl(other.m_libImpl) {
    // Relaxed order is enough: `other` holds a share during the copy, so the count cannot reach 0
    // meanwhile.
    if (m_libImpl != nullptr) m_libImpl->count.fetch_add(1, std::memory_order_relaxed);
}

CSharedLibrary::CSharedLibrary(CSharedLibrary&& other) noexcept
    : m_libImpl(std::exchange(other.m_libImpl, nullptr)) {}

// The new share is taken before the old one goes, so self-assignment cannot free the library. The
// old record leaves with `replaced`, whose destructor traces a failed free instead of throwing it
// out of this noexcept operator.
CSharedLibrary& CSharedLibrary::operator=(const CSharedLibrary& other) noexcept {
    CSharedLibrary replaced(other);
    std::swap(m_libImpl, replaced.m_libImpl);
    return *this;
}

CSharedLibrary& CSharedLibrary::operator=(CSharedLibrary&& other) noexcept {
    CSharedLibrary replaced(std::move(other));
    std::swap(m_libImpl, replaced.m_libImpl);
    return *this;
}

CSharedLibrary::~CSharedLibrary() {
    // With `freeOnRelease` off the count is not lowered either, so the library stays loaded after
    // the handle is gone. The flag is tested only here: Release() and Load() drop the share
    // regardless.
    if (m_libImpl == nullptr || !m_libImpl->freeOnRelease) return;
    try {
        Release();
    } catch (const CSharedLibraryException& failure) {
        if (IsTraceEnabled(kTraceWarning, __FILE_NAME__))
            TraceMessage(kTraceWarning, __FILE_NAME__, __LINE__, failure.getText());
    } catch (...) {
        // Out of memory while describing the failure: nothing more to tell.
    }
}

// The old share goes first, so a failed load leaves the handle empty, not on the earlier library.
// `m_libImpl` is set last, so a record reached through a handle has a loaded module.
void CSharedLibrary::Load(const SAnsiString& name, uint32_t /*flags*/, bool freeOnRelease) {
    Release();
    Impl* record = new (std::nothrow) Impl;
    if (record == nullptr) {
        MORLIB_ASSERT(m_libImpl);
        return;
    }
    record->name = name;
    try {
        record->m_hDll = LoadSharedObject(name);
    } catch (...) {
        delete record;
        throw;
    }
    record->freeOnRelease = freeOnRelease;
    m_libImpl = record;
}

// Tries the name as given, then the path from DllName2FileName. The first failure text is built
// before the loader is called again, so that the exception can report both reasons.
void* CSharedLibrary::LoadSharedObject(const SAnsiString& name) {
    if (void* module = platform::loadLibrary(name.c_str())) return module;
    SAnsiString firstError = loaderFailureText(kErrorModuleNotFound);
    SAnsiString file = DllName2FileName(name);
    if (void* module = platform::loadLibrary(file.c_str())) return module;
    SAnsiString secondError = loaderFailureText(kErrorModuleNotFound);
    SAnsiString text("Loading shared object failed. First tried to load library ");
    text << name << " and failed because of error: [" << firstError
         << "]. Second tried to load library " << file << " and failed because of error: ["
         << secondError << "]";
    throw CSharedLibraryException(CSharedLibraryException::kLoadFailed, text);
}

// An empty handle answers null even with `throwIfMissing`, which covers only a name that does not
// bind in a loaded library. That case sets the thread's last error whether or not it throws.
void* CSharedLibrary::GetFunction(const char* functionName, bool throwIfMissing) const {
    if (m_libImpl == nullptr || m_libImpl->m_hDll == nullptr) {
        MORLIB_ASSERT_MSG(m_libImpl && m_libImpl->m_hDll,
                          "CSharedLibrary::GetFunction: Library is not loaded yet!");
        return nullptr;
    }
    if (void* address = platform::bindSymbol(m_libImpl->m_hDll, functionName)) return address;
    SAnsiString reason = loaderFailureText(kErrorProcedureNotFound);
    if (!throwIfMissing) return nullptr;
    SAnsiString text("detail = GETFUNCTION: ");
    text << m_libImpl->name << " error: " << reason;
    throw CSharedLibraryException(CSharedLibraryException::kFunctionMissing, text);
}

// The member is cleared before the share is dropped, so after a failed free the handle is already
// empty and a second call does nothing.
void CSharedLibrary::Release() {
    if (Impl* record = std::exchange(m_libImpl, nullptr)) ReleaseImpl(record);
}

void CSharedLibrary::ReleaseImpl(Impl* record) {
    // fetch_sub answers the count before the step: of two shares, the first release sees 2 and
    // returns, the second sees 1 and frees. Acquire-release order makes the other threads' use of
    // the record happen before its deletion.
    if (record->count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const bool freed = platform::freeLibrary(record->m_hDll);
    // Copied because the failure text needs the name after the record is deleted.
    SAnsiString name = record->name;
    delete record;
    if (freed) return;
    setLastSystemError(kErrorInvalidHandle);
    SAnsiString text("detail = FREELIBRARY: ");
    text << name << "error: " << getSystemErrorText(kErrorInvalidHandle);
    throw CSharedLibraryException(CSharedLibraryException::kFreeFailed, text);
}

SAnsiString CSharedLibrary::getName() const {
    return m_libImpl != nullptr ? m_libImpl->name : SAnsiString();
}

// An extension split off the name is dropped in favour of .dll, and a name without a directory
// gets the BINDIR value from the shared registry key.
SAnsiString CSharedLibrary::DllName2FileName(const SAnsiString& name) {
    SAnsiString directory;
    SAnsiString fileName;
    SAnsiString extension;
    splitPath(name, directory, fileName, extension, kPathSeparator);
    if (directory.isEmpty()) directory = SharedRegistry().GetValue(SAnsiString(kSharedFolderValue));
    return makePath(nullptr, directory.c_str(), fileName.c_str(), kLibraryExtension);
}

}  // namespace MorlibKQ500
