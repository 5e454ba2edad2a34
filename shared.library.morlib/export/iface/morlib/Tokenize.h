// Tokenize.h - narrow text cut into tokens at a set of delimiter characters, optionally with
// quoted tokens and with the delimiters kept; and the removal of leading characters of a set.
#pragma once

#include "morlib/SAnsiString.h"
#include "morlib/SIArray.h"

namespace MorlibKQ500 {

// Empties `tokens` and appends the tokens of `text`: the runs of characters between delimiters.
// With `quotes`, a token that starts with '"' runs to the next '"' (or the end), keeps the
// delimiters inside and loses its quotes, and a '"' ends an unquoted token. With
// `keepDelimiters`, each delimiter between tokens is appended too, as a text of its own.
void tokenize(const SAnsiString& text, SIArray<SAnsiString>& tokens, const SAnsiString& delimiters,
              bool quotes, bool keepDelimiters);

// Removes the leading characters of `text` that are in `characters`.
void trimLeading(SAnsiString& text, const SAnsiString& characters);

// The same, appending each character removed to `removed` as a text of its own.
void takeLeadingDelimiters(SAnsiString& text, const SAnsiString& characters,
                           SIArray<SAnsiString>& removed);

}  // namespace MorlibKQ500
