// DbBindingHandle.cpp - the binding handle's life in the host's allocator.
#include "DbBindingHandle.h"

#include "HostMemory.h"

DbBindingHandle::~DbBindingHandle() = default;

void* DbBindingHandle::operator new(size_t size) {
    void* block = hostAlloc(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* DbBindingHandle::operator new(size_t size, const std::nothrow_t&) noexcept {
    return hostAlloc(size);
}

void DbBindingHandle::operator delete(void* block) noexcept {
    hostFree(block);
}

void DbBindingHandle::operator delete(void* block, const std::nothrow_t&) noexcept {
    hostFree(block);
}
