// DbBindingHandle.h - one field of a rowset bound for reading: where its value and null
// indicator lie in the row buffers, and the host's own buffer when one was adopted. The host
// releases it with DbFreeFieldBinding, through the virtual destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "DbInterface.h"

struct FieldDescription;
struct SummaryItem;

class DbBindingHandle {
  public:
    DbBindingHandle() = default;
    DbBindingHandle(const DbBindingHandle&) = delete;
    DbBindingHandle& operator=(const DbBindingHandle&) = delete;
    virtual ~DbBindingHandle();

    // Handles live in the host's allocator, as every block the host releases does.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    uint32_t statementNumber = 0;  // the rowset statement whose row buffer holds the field
    FieldDescription* columnEntry = nullptr;  // null for a computed field
    SummaryItem* summaryItem = nullptr;
    void* data = nullptr;              // the value in its buffer; null when not located
    uint16_t* nullIndicator = nullptr;  // null when not located
    void* callerBuffer = nullptr;       // adopted by DbBindToFieldEx
    uint32_t callerBufferSize = 0;
    uint32_t callerValueType = kDbTypeNone;
};

// A bound field's value type and length: its column's (the legacy type as the host reads it; the
// buffer length, or the declared length when that is 0), else its summary item's; none and 0 for
// a binding with neither.
struct FieldShape {
    DbValueType type = kDbTypeNone;
    uint32_t length = 0;
};
FieldShape FieldShapeOf(const DbBindingHandle& binding);
