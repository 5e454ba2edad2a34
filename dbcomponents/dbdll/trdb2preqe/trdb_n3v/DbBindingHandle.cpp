// DbBindingHandle.cpp - the binding handle's life in the host's allocator, and the value type
// and length of the field it reads.
#include "DbBindingHandle.h"

#include "FieldValueForms.h"
#include "HostMemory.h"
#include "olddb/FieldList.h"
#include "olddb/QueryRecords.h"

// Pairs hostAlloc with hostFree for binding handles: deleting one through the virtual destructor
// picks this class's operator delete, so the block returns to the heap it came from.
DbBindingHandle::~DbBindingHandle() = default;

void* DbBindingHandle::operator new(size_t size) {
    void* block = hostAlloc(size);
    // A new expression does not test this form's result for null, so failure has to leave as an
    // exception.
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* DbBindingHandle::operator new(size_t size, const std::nothrow_t&) noexcept {
    // Null here makes the new expression skip the constructor and yield null, which the caller
    // must test.
    return hostAlloc(size);
}

void DbBindingHandle::operator delete(void* block) noexcept {
    hostFree(block);
}

// Called only if a constructor throws during a nothrow new; a plain delete uses the form above.
void DbBindingHandle::operator delete(void* block, const std::nothrow_t&) noexcept {
    hostFree(block);
}

FieldShape FieldShapeOf(const DbBindingHandle& binding) {
    // The column is tested first, so it wins when both entries are set.
    if (const FieldDescription* column = binding.columnEntry; column != nullptr)
        return FieldShape{FromLegacyFieldType(column->valueType),
                          column->bufferLength != 0 ? column->bufferLength
                                                    : column->declaredLength};
    if (const SummaryItem* item = binding.summaryItem; item != nullptr)
        return FieldShape{FromLegacyFieldType(item->valueType), item->valueLength};
    return FieldShape{};
}
