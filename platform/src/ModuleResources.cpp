// ModuleResources.cpp - a module's resources through the table it exports: found with the
// module's own symbol (never one of the libraries it links), the program's for a null module.
#include "LoadedModules.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"

namespace platform {

// A null handle stands for the program itself. An unknown handle or a module without the symbol
// comes back from bindSymbol as null and ends as null here, leaving a load error set on the way.
// Callers pass the result on unchecked, since the lookups take a null table as one with nothing in
// it.
const ResourceTable* resourceTableOf(ModuleHandle module) {
    ModuleHandle target = module != nullptr ? module : detail::programHandle();
    const auto* table = static_cast<const ResourceTable*>(bindSymbol(target, kResourceTableSymbol));
    // The symbol yields only an untyped address, so magic and version must match before any other
    // field is relied on.
    if (table == nullptr || table->magic != kResourceTableMagic || table->version != kResourceTableVersion)
        return nullptr;
    return table;
}

size_t loadString(ModuleHandle module, uint32_t id, char16_t* buffer, size_t size) {
    return loadStringFrom(resourceTableOf(module), id, buffer, size);
}

size_t loadString(ModuleHandle module, uint32_t id, char* buffer, size_t size) {
    return loadStringFrom(resourceTableOf(module), id, buffer, size);
}

// Hands out the table's own text, not a copy, so it must not outlive the module. A length asked
// for is written even on failure, as 0.
const char16_t* findString(ModuleHandle module, uint32_t id, size_t* length) {
    const ResourceString* found = findStringIn(resourceTableOf(module), id);
    if (length != nullptr) *length = found != nullptr ? found->length : 0;
    return found != nullptr ? found->text : nullptr;
}

const DialogTemplate* findDialog(ModuleHandle module, const char* name) {
    return findDialogIn(resourceTableOf(module), name);
}

const BinaryResource* findBinary(ModuleHandle module, ResourceType type, uint32_t id) {
    return findBinaryIn(resourceTableOf(module), type, id);
}

// A name that is not found goes on as a null template, leaving the outcome to the other overload.
intptr_t runDialog(ModuleHandle module, const char* templateName, WindowHandle owner, DialogProc procedure,
                   intptr_t initParam) {
    return runDialog(findDialog(module, templateName), owner, procedure, initParam);
}

}  // namespace platform
