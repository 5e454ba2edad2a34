// CompanyRegistry.h - the registry keys of the product under the local machine: the product's own
// key, its "TESTING" settings (the testing clock) and its "Shared" settings (the library folder).
#pragma once

#include "morlib/Registry.h"

namespace MorlibKQ500 {

inline constexpr const char* kCompanyKeyPrefix = "Software\\";
inline constexpr const char* kCompanyProductKey =
    "Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0";
inline constexpr const char* kTestingSubKey = "TESTING";
inline constexpr const char* kSharedSubKey = "Shared";

// The key "Software\<product>\<subKey>" under the local machine.
class CompanyRegistry : public Registry {
  public:
    explicit CompanyRegistry(const SAnsiString& subKey);
};

// The product's "TESTING" key, or a key below it when `extraPath` is not empty.
class TestingRegistry : public CompanyRegistry {
  public:
    explicit TestingRegistry(const SAnsiString& extraPath = SAnsiString());
};

// The product's "Shared" key, or a key below it when `extraPath` is not empty.
class SharedRegistry : public CompanyRegistry {
  public:
    explicit SharedRegistry(const SAnsiString& extraPath = SAnsiString());
};

}  // namespace MorlibKQ500
