// SplitString.cpp - cutting narrow text at a separator character, walking it in the current code
// page so that a separator byte inside a double-byte character is no separator.
#include "morlib/SplitString.h"

namespace MorlibKQ500 {

int SplitString(const SAnsiString& text, SIArray<SAnsiString>& pieces, SMBChar separator) {
    pieces.removeAll();
    SAnsiString::Iterator start = text.begin();
    while (true) {
        SAnsiString::Iterator found = text.findCharFrom(start, separator);
        pieces.add(SAnsiString(start, static_cast<uint32_t>(found - start)));
        if (found == text.end()) return pieces.getSize();
        // Past the character that matched, which never runs beyond the terminator.
        start = text.nextChar(found);
    }
}

}  // namespace MorlibKQ500
