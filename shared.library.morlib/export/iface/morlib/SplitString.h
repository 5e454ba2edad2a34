// SplitString.h - narrow text cut into pieces at every occurrence of a separator character.
#pragma once

#include "morlib/SAnsiString.h"
#include "morlib/SIArray.h"
#include "morlib/SMBChar.h"

namespace MorlibKQ500 {

// Empties `pieces`, appends the text between separators (empty pieces included: an empty text
// gives one empty piece, a trailing separator an empty last piece) and answers their number.
int SplitString(const SAnsiString& text, SIArray<SAnsiString>& pieces, SMBChar separator);

}  // namespace MorlibKQ500
