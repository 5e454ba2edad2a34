// SStringBuffer.h - the heap block behind a string: reference count, length and capacity, then
// the characters. Blocks whose capacity is kStaticCapacity are static and never counted or freed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MorlibKQ500 {

inline constexpr uint32_t kStaticCapacity = 0xFFFFFFFF;

// Characters of slack every new block carries beyond what was asked.
inline constexpr uint32_t kBlockSlack = 32;

template <typename CharT>
struct SStringBuffer {
    uint32_t refCount;  // changed only atomically
    uint32_t length;    // characters of text, terminator not counted
    uint32_t capacity;  // characters the block holds, terminator included

    // The characters follow the header directly.
    CharT* chars() { return reinterpret_cast<CharT*>(this + 1); }
    const CharT* chars() const { return reinterpret_cast<const CharT*>(this + 1); }
    bool isStatic() const { return capacity == kStaticCapacity; }
};

static_assert(sizeof(SStringBuffer<char>) == 12);
static_assert(sizeof(SStringBuffer<char16_t>) == 12);
static_assert(offsetof(SStringBuffer<char>, refCount) == 0);
static_assert(offsetof(SStringBuffer<char>, length) == 4);
static_assert(offsetof(SStringBuffer<char>, capacity) == 8);

// The static empty blocks {count 0xFFFFFFFF, length 0, capacity 0xFFFFFFFF, text ""}.
SStringBuffer<char>* GetStaticEmptyAnsiBuffer();
SStringBuffer<char16_t>* GetStaticEmptyWideBuffer();

// The narrow static empty block that ASCII assignment and the locale code start from; it is
// the same block as GetStaticEmptyAnsiBuffer's.
SStringBuffer<char>* GetStaticEmptyBuffer();

}  // namespace MorlibKQ500
