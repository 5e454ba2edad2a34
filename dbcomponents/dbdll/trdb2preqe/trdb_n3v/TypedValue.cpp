// TypedValue.cpp - typed copies and releases: plain bytes, texts, global memory blocks held in a
// cell, and reference-counted objects held in a cell.
#include "TypedValue.h"

#include <cstring>

#include "HostMemory.h"
#include "ValueText.h"
#include "ValueTypes.h"
#include "olddb/ValueBytes.h"

namespace {

// The flags of every block the driver copies for the host: movable, zeroed, shareable.
constexpr uint32_t kBlobCopyFlags =
    platform::kGlobalShare | platform::kGlobalZeroInit | platform::kGlobalMovable;

bool isText(DbValueType type) {
    return type == kDbTypeString || type == kDbTypeMemo;
}

// The types whose value is just its bytes.
bool isPlainBytes(DbValueType type) {
    // The two ranges leave out the types that need more than a byte copy: texts, whose length
    // depends on their terminator, and the blob and interface cells, which hold a handle or a
    // pointer.
    return (type <= kDbTypeTime || (type >= kDbTypeDateTime && type <= kDbTypeUInt64) ||
            type == kDbTypeHandle);
}

// A cell may hold a null object; it is copied as null and takes no reference.
void addReference(DbSharedObject* object) {
    if (object != nullptr) object->operations->addReference(object);
}

// A new cell holding `content`; null when memory runs out.
template <typename T>
void* newCell(T content) {
    void* cell = hostAlloc(sizeof content);
    if (cell != nullptr) StoreValue(cell, content);
    return cell;
}

}  // namespace

void* CopyTypedValue(const void* value, DbValueType type) {
    if (value == nullptr) return nullptr;
    if (isText(type)) return DupWideString(static_cast<const char16_t*>(value));
    if (type == kDbTypeBlob) {
        // The cell is allocated before the block is copied, so running out of memory here leaves
        // no copied block without an owner. An empty or uncopyable block still gives a cell, which
        // then holds null.
        void* cell = hostAlloc(sizeof(platform::GlobalHandle));
        if (cell != nullptr)
            StoreValue(cell, CopyGlobalBlob(LoadValue<platform::GlobalHandle>(value)));
        return cell;
    }
    if (type == kDbTypeInterface) {
        auto* object = LoadValue<DbSharedObject*>(value);
        void* cell = newCell(object);
        // The reference belongs to the new cell. Without a cell nothing would ever release it, so
        // it is added only after the allocation succeeded.
        if (cell != nullptr) addReference(object);
        return cell;
    }
    if (!isPlainBytes(type)) return nullptr;
    const uint32_t size = ValueTypeSize(type);
    void* copy = hostAlloc(size);
    if (copy != nullptr) std::memcpy(copy, value, size);
    return copy;
}

// What the target held before is overwritten without being released, so a target cell must not
// still own a block or a reference. A target that is too small for a fixed type or a cell is left
// untouched, and the caller is not told.
void CopyTypedValueInto(const void* value, void* target, uint32_t targetSize, DbValueType type) {
    if (value == nullptr || target == nullptr) return;
    if (isText(type)) {
        // The bound is passed in characters, not bytes: a target of 10 bytes has room for 5 units,
        // which is 4 characters and the terminator.
        CopyWideBoundedTerminated(static_cast<char16_t*>(target),
                                  static_cast<const char16_t*>(value),
                                  targetSize / sizeof(char16_t));
        return;
    }
    if (targetSize < ValueTypeSize(type)) return;
    if (type == kDbTypeBlob) {
        StoreValue(target, CopyGlobalBlob(LoadValue<platform::GlobalHandle>(value)));
    } else if (type == kDbTypeInterface) {
        auto* object = LoadValue<DbSharedObject*>(value);
        StoreValue(target, object);
        addReference(object);
    } else {
        std::memcpy(target, value, ValueTypeSize(type));
    }
}

// The contents of a cell are released first, since the handle or object pointer is read from the
// cell that is freed at the end.
void FreeTypedValue(void* value, DbValueType type) {
    if (value == nullptr) return;
    if (type == kDbTypeBlob) {
        platform::freeGlobal(LoadValue<platform::GlobalHandle>(value));
    } else if (type == kDbTypeInterface) {
        auto* object = LoadValue<DbSharedObject*>(value);
        if (object != nullptr) object->operations->releaseReference(object);
    } else if (!isText(type) && !isPlainBytes(type)) {
        // A block of an unknown type may hold something that needs its own release, so it is kept
        // whole.
        return;
    }
    hostFree(value);
}

// The source stays locked from before the allocation until after the copy, and both outcomes of
// the copy reach the unlock at the end.
platform::GlobalHandle CopyGlobalBlob(platform::GlobalHandle block) {
    const size_t size = platform::globalSize(block);
    if (size == 0) return nullptr;
    const void* source = platform::lockGlobal(block);
    if (source == nullptr) return nullptr;
    platform::GlobalHandle copy = platform::allocateGlobal(kBlobCopyFlags, size);
    void* bytes = platform::lockGlobal(copy);
    if (bytes != nullptr) {
        std::memcpy(bytes, source, size);
        platform::unlockGlobal(copy);
    } else if (copy != nullptr) {
        // The new block exists but could not be locked, so it is given back. When the allocation
        // itself failed, neither branch runs and null is returned.
        platform::freeGlobal(copy);
        copy = nullptr;
    }
    platform::unlockGlobal(block);
    return copy;
}

DbError EnsureBufferSize(uint32_t* bufferSize, uint32_t needed, void** buffer,
                         uint32_t* allocated) {
    // With a buffer of 16 bytes and 10 needed, all 16 are cleared and the buffer is kept. With 4
    // bytes and 10 needed, a new block of 10 takes its place. A null buffer with a sufficient
    // stated size is accepted as it is.
    if (*bufferSize >= needed) {
        if (*buffer != nullptr) std::memset(*buffer, 0, *bufferSize);
        *allocated = 0;
        return kDbOk;
    }
    // The old buffer is not freed when its pointer is replaced, so its owner must keep another way
    // to reach it. When the allocation fails, the pointer, size and allocated mark are all
    // unchanged.
    void* block = hostAlloc(needed);
    if (block == nullptr) return kDbOutOfMemory;
    std::memset(block, 0, needed);
    *buffer = block;
    *bufferSize = needed;
    *allocated = 1;
    return kDbOk;
}
