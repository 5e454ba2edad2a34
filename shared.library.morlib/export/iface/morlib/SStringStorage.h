// SStringStorage.h - the storage rules both string classes share: one pointer to a reference-
// counted block, shared by copies and copied by the first change (copy on write), and growth.
#pragma once

#include <atomic>
#include <cstdint>

#include "morlib/SStringBuffer.h"

namespace MorlibKQ500 {

// The storage half of a string of CharT (char for SAnsiString, char16_t for SWCharString).
// Lengths and capacities count CharT units. Every operation that changes the characters first
// makes the block unshared, through reserve() or the growth of append(), so that a shared block
// is copied and never written; a conversion builds a new block and takes it whole.
template <typename CharT>
class SStringStorage {
  public:
    using Buffer = SStringBuffer<CharT>;
    // An iterator points into the string's block; the end iterator points at the terminator.
    using Iterator = const CharT*;

    SStringStorage() noexcept;
    // A null or empty text gives the static empty block.
    SStringStorage(const CharT* text);
    // `count` characters of `text`; a copy that meets a 0 early leaves the rest 0, the length
    // stays `count`. A null text or a count of 0 gives the empty string.
    SStringStorage(const CharT* text, uint32_t count);
    SStringStorage(const SStringStorage& other) noexcept;
    SStringStorage(SStringStorage&& other) noexcept;
    ~SStringStorage();

    SStringStorage& operator=(const SStringStorage& other);
    SStringStorage& operator=(SStringStorage&& other) noexcept;

    // Lets go of the block (filling its characters with '#' first when `wipe` is set and this
    // was the last reference) and leaves the string empty. False when a wipe was asked for a
    // block that another string still holds.
    bool release(bool wipe = false);

    // Shares the other string's block. With `wipe`, a block of ours that is still shared
    // elsewhere makes it throw std::runtime_error after the block has been taken.
    void attach(const SStringStorage& other, bool wipe = false);

    // The C-string assignment: the string's own text pointer changes nothing; null or empty
    // gives the static empty block.
    void assign(const CharT* text);

    void makeEmpty();

    // Makes the block unshared with room for `n` characters besides the terminator, keeping
    // the text. Throws SBadAllocation when the block cannot be had; the string is unchanged then.
    void reserve(uint32_t n);

    // Appends `n` characters of `text`, which may lie in this string's own text.
    void append(const CharT* text, uint32_t n) {
        // One character into room is a single store (the common case, inline); the rest grows.
        Buffer* block = buffer_;
        if (n == 1 && text != nullptr && text != end() && block->length + 1 < block->capacity &&
            !isShared(block)) {
            block->chars()[block->length] = text[0];
            setLength(block->length + 1);
            return;
        }
        appendGrowing(text, n);
    }

    const CharT* c_str() const { return buffer_->chars(); }
    Iterator begin() const { return buffer_->chars(); }
    Iterator end() const { return buffer_->chars() + buffer_->length; }
    uint32_t getLength() const { return buffer_->length; }
    uint32_t getCapacity() const { return buffer_->capacity; }
    bool isEmpty() const { return buffer_->length == 0; }
    const Buffer* getStringBuffer() const { return buffer_; }

  protected:
    // A new unshared block for `n` characters including the terminator (plus the slack),
    // holding the empty text. Throws SBadAllocation when the size does not fit or the heap
    // refuses.
    static Buffer* newBlock(uint64_t n);

    // Points at a new block for `n` characters without releasing the old one (the caller has
    // released it already or still copies from it).
    void allocate(uint64_t n) { buffer_ = newBlock(n); }

    // Takes `fresh` in place of the current block, which is released.
    void replaceBuffer(Buffer* fresh);

    // Writes the terminator at `n` and stores `n` as the length (`n` below the capacity).
    void setLength(uint32_t n) {
        buffer_->chars()[n] = 0;
        buffer_->length = n;
    }

    // The characters for writing: only after reserve() has made the block unshared.
    CharT* writableText() { return buffer_->chars(); }

    static bool releaseBuffer(Buffer* block, bool wipe);
    void attachBuffer(Buffer* block, bool wipe);

  private:
    static Buffer* staticEmptyBuffer();
    // Static blocks count as shared; a count of 1 is ours alone.
    static bool isShared(Buffer* block) {
        return block->isStatic() ||
               std::atomic_ref<uint32_t>(block->refCount).load(std::memory_order_acquire) != 1;
    }
    void appendGrowing(const CharT* text, uint32_t n);
    // A private copy of the text in a new block for `n` characters; the old block is released.
    void moveToNewBlock(uint64_t n);
    // Resizes the unshared block to exactly `capacity` characters.
    void growInPlace(uint64_t capacity);

    Buffer* buffer_;
};

extern template class SStringStorage<char>;
extern template class SStringStorage<char16_t>;

}  // namespace MorlibKQ500
