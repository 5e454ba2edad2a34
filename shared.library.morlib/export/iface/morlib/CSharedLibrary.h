// CSharedLibrary.h - a counted handle to a dynamically loaded library: loading by name with a
// second try in the shared-library folder, binding functions, and the failures as exceptions.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

class CSharedLibraryException {
  public:
    static constexpr uint32_t kLoadFailed = 0;
    static constexpr uint32_t kFunctionMissing = 1;
    static constexpr uint32_t kFreeFailed = 2;

    CSharedLibraryException(uint32_t code, const SAnsiString& text) : code_(code), text_(text) {}

    uint32_t getCode() const { return code_; }
    const SAnsiString& getText() const { return text_; }

  private:
    uint32_t code_;
    SAnsiString text_;
};

// Copies of a handle share one record with a count; the library is freed when the last handle
// that shares it lets go. A handle loaded with `freeOnRelease` false is never let go by its
// destructor, so its library stays loaded for the rest of the process.
class CSharedLibrary {
  public:
    CSharedLibrary() noexcept = default;
    // Load; a failure leaves the handle empty (the exception is not passed on). `flags` are not
    // used.
    explicit CSharedLibrary(const SAnsiString& name, uint32_t flags = 0, bool freeOnRelease = true);
    CSharedLibrary(const CSharedLibrary& other) noexcept;
    CSharedLibrary(CSharedLibrary&& other) noexcept;
    // The old record is given up as the destructor gives it up.
    CSharedLibrary& operator=(const CSharedLibrary& other) noexcept;
    CSharedLibrary& operator=(CSharedLibrary&& other) noexcept;
    // Release when the record's free-on-release is set; never throws (a failed free is traced).
    ~CSharedLibrary();

    // Gives up the record held, then loads `name` as it stands and, when that fails, the file
    // that DllName2FileName gives for it. Throws CSharedLibraryException kLoadFailed (the handle
    // is then empty) with both attempts' reasons, or kFreeFailed from giving up the old record.
    void Load(const SAnsiString& name, uint32_t flags = 0, bool freeOnRelease = true);

    // The address of the library's export `functionName`. Null on an empty handle (reported as
    // an assertion) and for a missing function, unless `throwIfMissing`, which throws
    // CSharedLibraryException kFunctionMissing for it.
    void* GetFunction(const char* functionName, bool throwIfMissing = false) const;

    // Gives up the record and empties the handle; the last handle of a record frees the
    // library, and throws CSharedLibraryException kFreeFailed when that fails.
    void Release();

    bool isLoaded() const { return m_libImpl != nullptr; }
    // The name the library was loaded by; empty for an empty handle.
    SAnsiString getName() const;

    // The file a library name stands for: its directory, else the folder the "Shared" settings'
    // "BINDIR" names (none when it is not set); its file name; always the extension ".dll".
    static SAnsiString DllName2FileName(const SAnsiString& name);

  private:
    struct Impl;

    // Loads `name`, then its DllName2FileName file; throws kLoadFailed when both fail.
    static void* LoadSharedObject(const SAnsiString& name);
    // Drops one share of `record`; the last frees the library and the record.
    static void ReleaseImpl(Impl* record);

    Impl* m_libImpl = nullptr;
};

}  // namespace MorlibKQ500
