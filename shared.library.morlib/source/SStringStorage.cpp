// SStringStorage.cpp - blocks of both string classes: allocation with its size checks, atomic
// sharing and release, the static empty blocks, reserve (copy on write) and append (growth).
#include "morlib/SStringStorage.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "FaultCountdown.h"
#include "morlib/Assert.h"
#include "morlib/BadAllocation.h"
#include "morlib/StringAllocationFault.h"

namespace MorlibKQ500 {
namespace {

// Holds string text in reference-counted heap blocks, header and characters in one allocation,
// which copies share until one of them changes. Empty strings point at a static block, so buffer_
// is never null here and the static block is neither counted nor freed. A change first obtains an
// unshared block with enough room, through reserve or appendGrowing, then writes the characters
// and sets the length last. The counts are atomic, but a single string object has no lock of its
// own.
constexpr uint64_t kMaxBlockBytes = 0xFFFFFFFF;
// Requests from this count of characters on are refused before any size is computed.
constexpr uint64_t kMaxRequestedChars = 0xFFFFFFE0;
constexpr unsigned char kWipeByte = 0x23;  // '#'
constexpr const char* kSharedWipeMessage = "Cannot overwrite memory, SString buffer is shared.";

// Puts a zero character right behind the header, where a heap block has its text, so an empty
// string reads as terminated text without an allocation.
template <typename CharT>
struct StaticEmptyBlock {
    SStringBuffer<CharT> header;
    CharT terminator;
};
// Padding between the two members would put the terminator where chars() does not look.
static_assert(offsetof(StaticEmptyBlock<char>, terminator) == sizeof(SStringBuffer<char>));
static_assert(offsetof(StaticEmptyBlock<char16_t>, terminator) == sizeof(SStringBuffer<char16_t>));

// Constant-initialised, so they exist before any code runs and are never freed.
constinit StaticEmptyBlock<char> g_emptyAnsiBlock{{kStaticCapacity, 0, kStaticCapacity}, 0};
constinit StaticEmptyBlock<char16_t> g_emptyWideBlock{{kStaticCapacity, 0, kStaticCapacity}, 0};

// Test switch: block requests left before they are refused.
constinit internal::FaultCountdown g_blockFaults;

bool allocationRefusedForTest() {
    return g_blockFaults.refuseNext();
}

// Computed in 64 bits so that it cannot wrap before the test. A capacity of 0x80000000 passes for
// char, but for char16_t it needs over 0x100000000 bytes and is refused.
template <typename CharT>
size_t blockBytesFor(uint64_t capacity) {
    uint64_t bytes = sizeof(SStringBuffer<CharT>) + capacity * sizeof(CharT);
    if (bytes > kMaxBlockBytes) ThrowBadAllocation();
    return static_cast<size_t>(bytes);
}

// The count is a plain integer in the header, since blocks come from malloc and realloc; changes
// to it go through this view to be atomic.
std::atomic_ref<uint32_t> countOf(uint32_t& refCount) {
    return std::atomic_ref<uint32_t>(refCount);
}

}  // namespace

SStringBuffer<char>* GetStaticEmptyAnsiBuffer() {
    return &g_emptyAnsiBlock.header;
}
SStringBuffer<char16_t>* GetStaticEmptyWideBuffer() {
    return &g_emptyWideBlock.header;
}
SStringBuffer<char>* GetStaticEmptyBuffer() {
    return &g_emptyAnsiBlock.header;
}

namespace testhooks {
void FailStringAllocationsAfter(int allowed) {
    g_blockFaults.failAfter(allowed);
}
}  // namespace testhooks

template <typename CharT>
typename SStringStorage<CharT>::Buffer* SStringStorage<CharT>::staticEmptyBuffer() {
    // The two static blocks have different types, so only the branch for this CharT may be
    // compiled.
    if constexpr (std::is_same_v<CharT, char>) {
        return GetStaticEmptyAnsiBuffer();
    } else {
        return GetStaticEmptyWideBuffer();
    }
}

// Returns a block with room for `n` characters plus the slack; `n` must already include the
// terminator. Failure throws and never gives null.
template <typename CharT>
typename SStringStorage<CharT>::Buffer* SStringStorage<CharT>::newBlock(uint64_t n) {
    if (n >= kMaxRequestedChars) ThrowBadAllocation();
    uint64_t capacity = n + kBlockSlack;
    size_t bytes = blockBytesFor<CharT>(capacity);
    if (allocationRefusedForTest()) ThrowBadAllocation();
    auto* block = static_cast<Buffer*>(std::malloc(bytes));
    if (block == nullptr) ThrowBadAllocation();
    // This one reference belongs to the caller, who puts the block straight into buffer_; passing
    // it through attachBuffer would count it twice.
    block->refCount = 1;
    block->length = 0;
    // The cast loses nothing: blockBytesFor has refused any capacity whose bytes exceed 32 bits.
    block->capacity = static_cast<uint32_t>(capacity);
    block->chars()[0] = 0;
    return block;
}

// False means only that a wipe was asked for and others still hold the block. The reference is
// given up even then, so the caller must not use the block again.
template <typename CharT>
bool SStringStorage<CharT>::releaseBuffer(Buffer* block, bool wipe) {
    if (block == nullptr || block->isStatic()) return true;
    // fetch_sub gives the count before the change: 1 means this was the last holder, 3 means two
    // remain. The ordering makes the other holders' work on the block visible before it is freed.
    if (countOf(block->refCount).fetch_sub(1, std::memory_order_acq_rel) != 1) return !wipe;
    // Covers the whole capacity, as longer earlier text may remain behind the current length.
    if (wipe) std::memset(block->chars(), kWipeByte, size_t{block->capacity} * sizeof(CharT));
    std::free(block);
    return true;
}

template <typename CharT>
void SStringStorage<CharT>::attachBuffer(Buffer* block, bool wipe) {
    // Without this test, releasing our own block could free it just before it is attached again.
    if (block == buffer_) return;
    bool released = releaseBuffer(buffer_, wipe);
    buffer_ = block;
    if (!block->isStatic()) countOf(block->refCount).fetch_add(1, std::memory_order_relaxed);
    // Thrown only after the new block is in place and counted, so the string stays usable. It
    // cannot happen without `wipe`, which the noexcept copy constructor relies on.
    if (!released) throw std::runtime_error(kSharedWipeMessage);
}

// Takes over the reference that `fresh` already carries, so the count is not raised.
template <typename CharT>
void SStringStorage<CharT>::replaceBuffer(Buffer* fresh) {
    Buffer* old = buffer_;
    buffer_ = fresh;
    releaseBuffer(old, false);
}

// `n` must cover the current length and its terminator. The new block is obtained before anything
// changes, so an exception leaves the string as it was.
template <typename CharT>
void SStringStorage<CharT>::moveToNewBlock(uint64_t n) {
    Buffer* old = buffer_;
    Buffer* fresh = newBlock(n);
    std::memcpy(fresh->chars(), old->chars(), size_t{old->length} * sizeof(CharT));
    buffer_ = fresh;
    setLength(old->length);
    releaseBuffer(old, false);
}

// Only for a heap block with no other holder: realloc may move it, which would leave other strings
// pointing at freed memory. `capacity` is taken as it is, without the slack newBlock adds, and
// pointers into the old text are no longer valid afterwards.
template <typename CharT>
void SStringStorage<CharT>::growInPlace(uint64_t capacity) {
    size_t bytes = blockBytesFor<CharT>(capacity);
    if (allocationRefusedForTest()) ThrowBadAllocation();
    auto* grown = static_cast<Buffer*>(std::realloc(buffer_, bytes));
    if (grown == nullptr) ThrowBadAllocation();  // the old block is untouched
    buffer_ = grown;
    buffer_->capacity = static_cast<uint32_t>(capacity);
    setLength(buffer_->length);
}

template <typename CharT>
SStringStorage<CharT>::SStringStorage() noexcept : buffer_(staticEmptyBuffer()) {}

template <typename CharT>
SStringStorage<CharT>::SStringStorage(const CharT* text) : buffer_(staticEmptyBuffer()) {
    if (text == nullptr || text[0] == 0) return;
    auto length = static_cast<uint32_t>(std::char_traits<CharT>::length(text));
    // The extra one is for the terminator: "abc" has length 3 and asks for 4.
    allocate(uint64_t{length} + 1);
    std::memcpy(writableText(), text, size_t{length} * sizeof(CharT));
    setLength(length);
}

template <typename CharT>
SStringStorage<CharT>::SStringStorage(const CharT* text, uint32_t count)
    : buffer_(staticEmptyBuffer()) {
    if (text == nullptr || count == 0) return;
    allocate(uint64_t{count} + 1);
    CharT* out = writableText();
    uint32_t copied = 0;
    // Stops at the source's terminator, so a short text is not read past its end. "ab" with a
    // count of 5 becomes a, b and three zeros, with length 5.
    while (copied < count && text[copied] != 0) {
        out[copied] = text[copied];
        ++copied;
    }
    // The length stays `count`; what the source did not hold reads as 0, never as garbage.
    std::fill(out + copied, out + count, CharT{0});
    setLength(count);
}

template <typename CharT>
SStringStorage<CharT>::SStringStorage(const SStringStorage& other) noexcept
    : buffer_(staticEmptyBuffer()) {
    attachBuffer(other.buffer_, false);
}

// The reference moves along with the block, so no count changes; the source is left as a usable
// empty string.
template <typename CharT>
SStringStorage<CharT>::SStringStorage(SStringStorage&& other) noexcept : buffer_(other.buffer_) {
    other.buffer_ = staticEmptyBuffer();
}

template <typename CharT>
SStringStorage<CharT>::~SStringStorage() {
    releaseBuffer(buffer_, false);
}

template <typename CharT>
SStringStorage<CharT>& SStringStorage<CharT>::operator=(const SStringStorage& other) {
    attachBuffer(other.buffer_, false);
    return *this;
}

template <typename CharT>
SStringStorage<CharT>& SStringStorage<CharT>::operator=(SStringStorage&& other) noexcept {
    if (this != &other) {
        Buffer* taken = other.buffer_;
        other.buffer_ = staticEmptyBuffer();
        replaceBuffer(taken);
    }
    return *this;
}

// Reports a wipe prevented by sharing through its result, where attach throws for the same case.
template <typename CharT>
bool SStringStorage<CharT>::release(bool wipe) {
    bool released = releaseBuffer(buffer_, wipe);
    // Left on the empty block rather than null, so that a released string is still usable.
    buffer_ = staticEmptyBuffer();
    return released;
}

template <typename CharT>
void SStringStorage<CharT>::attach(const SStringStorage& other, bool wipe) {
    attachBuffer(other.buffer_, wipe);
}

// Gives up the block and its capacity instead of keeping them for later text.
template <typename CharT>
void SStringStorage<CharT>::makeEmpty() {
    attachBuffer(staticEmptyBuffer(), false);
}

template <typename CharT>
void SStringStorage<CharT>::assign(const CharT* text) {
    if (text == c_str()) return;
    if (text == nullptr || text[0] == 0) {
        makeEmpty();
        return;
    }
    auto length = static_cast<uint32_t>(std::char_traits<CharT>::length(text));
    // A text inside our own block stays readable: reserve either keeps the block (it is already
    // large enough) or copies a shared one, which the other holder keeps alive.
    reserve(length);
    // The ranges may overlap. Assigning the text at offset 2 of an unshared "abcdef" keeps the
    // block and moves "cdef" to its front.
    std::memmove(writableText(), text, size_t{length} * sizeof(CharT));
    setLength(length);
}

// Leaves an unshared heap block with room for `n` characters and a terminator, and never cuts the
// present text. The static block is replaced even for `n` of 0, because it must not be written to.
template <typename CharT>
void SStringStorage<CharT>::reserve(uint32_t n) {
    Buffer* old = buffer_;
    if (old->isStatic()) {
        allocate(uint64_t{n} + 1);
        return;
    }
    uint64_t wanted = std::max(n, old->length);
    // A shared block is copied even when it is large enough, since writing to it would change the
    // other holders' text.
    if (isShared(old)) {
        moveToNewBlock(wanted + 1);
        return;
    }
    if (wanted + 1 <= old->capacity) return;
    // The slack is added here because growInPlace adds none; the moveToNewBlock path gets it from
    // newBlock.
    growInPlace(wanted + 1 + kBlockSlack);
}

// Room and sharing decide the path: write in place, copy to a new block, or enlarge the present
// one. A length that would not fit 32 bits is reported and leaves the string unchanged.
template <typename CharT>
void SStringStorage<CharT>::appendGrowing(const CharT* text, uint32_t n) {
    if (n == 0 || text == nullptr) return;
    Buffer* old = buffer_;
    const uint64_t length = old->length;
    const uint64_t capacity = old->capacity;
    // The sum is made in 64 bits; in 32 bits a length of 0xFFFFFFF0 plus 0x20 would wrap to 0x10
    // and seem to fit.
    bool lengthFits = length + n + 1 <= UINT32_MAX;
    if (!lengthFits) {
        MORLIB_ASSERT(lengthFits);
        return;
    }

    // A text from our own characters is read at the same offset of whatever block holds them
    // after growth, and never beyond our own text.
    const CharT* ownText = old->chars();
    bool fromOwnText = text >= ownText && text <= ownText + length;
    size_t ownOffset = fromOwnText ? static_cast<size_t>(text - ownText) : 0;
    // Appending 10 characters from offset 1 of our own "abcd" is cut to 3 and gives "abcdbcd". A
    // pointer at our terminator leaves 0, and the next line returns.
    if (fromOwnText) n = static_cast<uint32_t>(std::min<uint64_t>(n, length - ownOffset));
    if (n == 0) return;

    bool shared = isShared(old);
    if (capacity >= length + n + 1) {
        if (shared) moveToNewBlock(length + n + 1);
    } else if (!shared) {
        // Twice the old length plus the new text, so that repeated appends do not reallocate each
        // time: length 100 and 10 more characters give 211.
        uint64_t grown = 2 * length + n + 1;
        bool capacityFits = grown <= UINT32_MAX;
        if (!capacityFits) {
            MORLIB_ASSERT(capacityFits);
            return;
        }
        growInPlace(grown);
    } else {
        // Same growth as above, but a size too large for a block throws from newBlock instead of
        // being reported here.
        moveToNewBlock(2 * length + n + 1);
    }
    // The growth may have moved or released the block `text` pointed into, so it is found again by
    // its offset.
    if (fromOwnText) text = buffer_->chars() + ownOffset;
    std::memmove(writableText() + length, text, size_t{n} * sizeof(CharT));
    setLength(static_cast<uint32_t>(length + n));
}

// The member bodies are in a source file, so other files can link only against the character types
// instantiated here.
template class SStringStorage<char>;
template class SStringStorage<char16_t>;

}  // namespace MorlibKQ500
