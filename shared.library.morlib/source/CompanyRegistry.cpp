// CompanyRegistry.cpp - the product's keys under the local machine, each a sub-key of the one
// product key.
#include "morlib/CompanyRegistry.h"

namespace MorlibKQ500 {

CompanyRegistry::CompanyRegistry(const SAnsiString& subKey)
    : Registry(SAnsiString(kCompanyProductKey) + SAnsiString("\\") + subKey,
               SAnsiString(kCompanyKeyPrefix), platform::RegistryRoot::LocalMachine) {}

TestingRegistry::TestingRegistry(const SAnsiString& extraPath) : CompanyRegistry(kTestingSubKey) {
    if (!extraPath.isEmpty()) AppendSubKey(extraPath);
}

SharedRegistry::SharedRegistry(const SAnsiString& extraPath) : CompanyRegistry(kSharedSubKey) {
    if (!extraPath.isEmpty()) AppendSubKey(extraPath);
}

}  // namespace MorlibKQ500
