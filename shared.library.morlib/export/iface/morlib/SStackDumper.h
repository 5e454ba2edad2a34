// SStackDumper.h - the calling thread's call stack as text for an assertion report: the lines a
// dump prints, collected into a string with the heading kept and the dumper's own frames dropped.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// The status of a dump that failed.
inline constexpr int32_t kStackDumpFailed = static_cast<int32_t>(0x80004005);

// Collects printed text line by line: the first lines (the heading) are kept, the next ones
// (frames to skip) dropped, all later ones kept, each followed by "\n".
class StringOutputCallbacks {
  public:
    static constexpr int32_t kHeadingLines = 2;

    // Starts a dump that drops `linesToSkip` lines after the heading; the text becomes "\n".
    void startDump(int32_t linesToSkip);

    // Splits `text` at each "\r\n" and collects the pieces; `mask` is not used. Answers 0.
    int32_t Output(uint32_t mask, const char* text);

    const SAnsiString& getText() const { return text_; }

  private:
    SAnsiString text_{"\n"};
    int32_t linesToKeep_ = kHeadingLines;
    int32_t linesToSkip_ = 3;
};

class SStackDumper {
  public:
    int32_t status = 0;  // 0, or the result of the step that failed
    SAnsiString errorText;
    StringOutputCallbacks callbacks;
};

// A new dumper, or null when it cannot be allocated; destroyStackDumper frees it.
SStackDumper* createStackDumper();
void destroyStackDumper(SStackDumper* dumper);

// The stack of the calling thread into `out`, without the `skip` frames nearest to the caller
// (nor the dumper's own). A failure ends the text with its two lines.
void getStackDump(SStackDumper* dumper, SAnsiString& out, int32_t skip);

}  // namespace MorlibKQ500
