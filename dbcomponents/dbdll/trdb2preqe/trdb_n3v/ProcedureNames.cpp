// ProcedureNames.cpp - the "Proc(" wrapper of stored-procedure names, looked for by whole
// characters of the narrow text's code page and added to a UTF-16 name.
#include "ProcedureNames.h"

#include <algorithm>
#include <cstring>

#include "olddb/TableNameInfo.h"
#include "platform/CodePage.h"

namespace {

// Names qualified by an owner, or by a database and an owner, are wrapped.
constexpr size_t kMostPoints = 2;

}  // namespace

const char* HasProcPrefix(const char* name, uint32_t codePage) {
    if (name == nullptr) return nullptr;
    for (const char* at = name; *at != '\0'; at += platform::characterLength(codePage, at)) {
        if (std::strncmp(at, kProcWrapperPrefix.data(), kProcWrapperPrefix.size()) == 0) return at;
    }
    return nullptr;
}

std::u16string WrapProcName(const std::u16string& name) {
    const size_t points = static_cast<size_t>(std::count(name.begin(), name.end(), u'.'));
    if (points == 0 || points > kMostPoints) return name;
    const size_t last = name.rfind(u'.');
    const std::u16string prefix(kProcWrapperPrefix.begin(), kProcWrapperPrefix.end());
    return name.substr(0, last + 1) + prefix + name.substr(last + 1) + u")";
}
