// Tokenize.cpp - cutting narrow text into tokens at a set of delimiters, character by character
// in the current code page, and removing the leading characters of a set.
#include "morlib/Tokenize.h"

#include "NarrowWalk.h"

namespace MorlibKQ500 {
namespace {

constexpr char kQuote = '"';

bool inSet(const char* at, const SAnsiString& characters) {
    return *at != 0 && characters.findChar(SMBChar(at)) != characters.end();
}

// Removes the leading characters of `text` that are in `characters`, appending each to
// `removed` when it is given.
void removeLeading(SAnsiString& text, const SAnsiString& characters,
                   SIArray<SAnsiString>* removed) {
    const char* at = text.c_str();
    while (inSet(at, characters)) {
        if (removed != nullptr) removed->add(SAnsiString(SMBChar(at)));
        at += internal::charBytesAt(at);
    }
    if (at != text.c_str()) text = makeSAnsiString(at);
}

const char* firstInSet(const char* at, const SAnsiString& characters) {
    while (*at != 0 && !inSet(at, characters)) at += internal::charBytesAt(at);
    return at;
}

}  // namespace

void trimLeading(SAnsiString& text, const SAnsiString& characters) {
    removeLeading(text, characters, nullptr);
}

void takeLeadingDelimiters(SAnsiString& text, const SAnsiString& characters,
                           SIArray<SAnsiString>& removed) {
    removeLeading(text, characters, &removed);
}

void tokenize(const SAnsiString& text, SIArray<SAnsiString>& tokens, const SAnsiString& delimiters,
              bool quotes, bool keepDelimiters) {
    tokens.removeAll();
    SAnsiString scanning = delimiters;
    if (quotes) scanning += SMBChar(kQuote);
    SIArray<SAnsiString>* removed = keepDelimiters ? &tokens : nullptr;

    SAnsiString rest = text;
    removeLeading(rest, delimiters, removed);
    while (!rest.isEmpty()) {
        const char* start = rest.c_str();
        const char* tokenEnd;
        const char* next;
        if (quotes && *start == kQuote) {
            ++start;
            tokenEnd = rest.findCharFrom(start, SMBChar(kQuote));
            next = *tokenEnd == 0 ? tokenEnd : tokenEnd + 1;
        } else {
            tokenEnd = firstInSet(start, scanning);
            next = tokenEnd;
        }
        tokens.add(SAnsiString(start, static_cast<uint32_t>(tokenEnd - start)));
        rest = makeSAnsiString(next);
        removeLeading(rest, delimiters, removed);
    }
}

}  // namespace MorlibKQ500
