// SMessageFormatter.h - messages built from a format text with numbered markers ("%1", "%2", ...)
// and a list of arguments, so that a translated text may place its arguments in any order.
#pragma once

#include "morlib/SAnsiString.h"
#include "morlib/SIArray.h"
#include "morlib/SMBChar.h"

namespace MorlibKQ500 {

// The escape character of the format syntax: a single one vanishes, a doubled one gives one.
inline constexpr SMBChar kFormatEscape{'^'};

class SMessageFormatter {
  public:
    // Arguments 1 to 5 are kept in fixed fields; the later ones in a growing array.
    static constexpr int kDirectArgs = 5;
    // Room for any int as decimal text and its terminator.
    static constexpr int kNumberArgSize = 20;

    // Shares `format`; `marker` is the character that starts a numbered marker.
    SMessageFormatter(const SAnsiString& format, SMBChar marker);

    // Adds the next argument: as text, or as an integer written in decimal.
    void addArg(const SAnsiString& text);
    void addArg(int value);

    int getArgCount() const { return argCount_; }

    // The format with every marker that names an added argument replaced by it. A marker is the
    // marker character and an argument number read greedily ("%12" is argument 12); one with a
    // leading 0, no digits or a number above the count stays in the text as it stands.
    void format(SAnsiString& out) const;

  private:
    void storeArg(const SAnsiString& text);
    void appendArg(SAnsiString& out, int n) const;

    SAnsiString stringArgs_[kDirectArgs];
    // Decimal text of an integer argument; a first byte 0 means the argument is text.
    char numberArgs_[kDirectArgs][kNumberArgSize] = {};
    // Argument k from 6 on at index k - 6.
    SIArray<SAnsiString> moreArgs_;
    SAnsiString format_;
    int argCount_ = 0;
    // The size moreArgs_ was last given (0 until argument 6 arrives).
    int moreCapacity_ = 0;
    SMBChar marker_;
};

}  // namespace MorlibKQ500
