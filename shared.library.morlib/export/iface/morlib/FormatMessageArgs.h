// FormatMessageArgs.h - the library's message front: a positional or printf-style format and up
// to twelve optional text arguments.
#pragma once

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// An optional text argument: made from a string or a C string it is present; an argument the
// caller leaves out is absent.
struct SFormatArg {
    SFormatArg() = default;
    SFormatArg(const SAnsiString& value) : text(value), absent(false) {}
    SFormatArg(const char* value) : text(value), absent(false) {}

    SAnsiString text;
    bool absent = true;
};

// Substitutes the arguments, up to the first absent one, into `format` with the marker '%'.
// A printf-style format ("Name %s, size %d") is first made positional ("Name %1, size %2"); see
// toPositionalFormat. A null format gives the empty text.
void FormatMessageArgs(SAnsiString& out, const char* format, const SFormatArg& arg1 = {},
                       const SFormatArg& arg2 = {}, const SFormatArg& arg3 = {},
                       const SFormatArg& arg4 = {}, const SFormatArg& arg5 = {},
                       const SFormatArg& arg6 = {}, const SFormatArg& arg7 = {},
                       const SFormatArg& arg8 = {}, const SFormatArg& arg9 = {},
                       const SFormatArg& arg10 = {}, const SFormatArg& arg11 = {},
                       const SFormatArg& arg12 = {});

// The printf-to-positional conversion: each printf directive ('%', width, '.' and precision,
// a size letter 'h', 'l' or 'L', a conversion letter) becomes '%' and its ordinal. A '%' followed
// by digits that no whole directive completes is a positional marker and stays as it is.
// A format that has a '%' at its end, or white space after a '%' and its digits, is positional
// and comes back unchanged, as does a format without '%'.
SAnsiString toPositionalFormat(const SAnsiString& format);

}  // namespace MorlibKQ500
