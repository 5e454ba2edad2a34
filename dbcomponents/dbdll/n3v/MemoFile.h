// MemoFile.h - the temporary file that holds the long values (memo and blob) of one result column
// while a query is read: values are appended one after the other and read back by offset.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/File.h"

// One memo file belongs to one column of one statement; its calls move the file position, so they
// must not overlap. The destructor is not virtual: nothing derives from it.
class MemoFile final {
  public:
    // With a null name or directory, a new file whose name begins with "memo" in the temporary
    // folder; else `directory`/`name`. The file is opened anew and deleted when closed. When it
    // cannot be made or opened, every later call answers false.
    MemoFile(const char* name = nullptr, const char* directory = nullptr);
    // Closes the file and removes its name should it still have one.
    ~MemoFile();
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;

    // Appends `count` bytes at the end of the file: true with the bytes written and the offset
    // they start at. False with 0 and 0 without a file, for a count of 0, for a value that would
    // end past the last offset a u32 holds, or when nothing was written; a partial write answers
    // true with the bytes written.
    virtual bool Append(const void* buffer, uint32_t count, uint32_t* written, uint32_t* offset);
    // Reads up to `count` bytes from `offset` on: true with the bytes read, fewer at the end of
    // the file (0 beyond it); false with 0 without a file or when the seek or the read fails.
    virtual bool ReadAt(void* buffer, uint32_t count, uint32_t offset, uint32_t* read);
    // Looks for the bitmap signature "BM" in the first min(count, 500) bytes from `offset`: true
    // with the index of its last occurrence; false with -1 when there is none, or when fewer
    // bytes than that could be read.
    virtual bool FindBitmapHeader(uint32_t count, uint32_t offset, int16_t* position);

    // The open file, kNoFile when none: for tests that resize it in place.
    platform::FileHandle handle() const { return file_; }
    const char* path() const { return path_.get(); }

  private:
    struct FreeText {
        void operator()(char* text) const { std::free(text); }
    };

    platform::FileHandle file_ = platform::kNoFile;
    // What Append reports as the offset when it writes nothing.
    uint32_t initialOffset_ = 0;
    std::unique_ptr<char, FreeText> path_;
};
