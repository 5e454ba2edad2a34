// TableAliases.h - the alias under which a table's columns are named in generated SQL: its
// table name with every blank and point replaced by the alias character.
#pragma once

#include <string>

#include "ClauseOutput.h"

// The first byte of string 111 of the calling thread's language ("_" in the driver's own
// resources); '_' when the string is missing or begins with a character of more than one byte,
// which could not take a byte's place.
char AliasCharacter();

// Replaces every blank and point of `name` in place by `aliasCharacter`; whole characters are
// stepped over, so a trail byte is never replaced. Null is ignored. Answers `name`.
char* MakeAliasInPlace(char* name, char aliasCharacter);
// The same on a copy; the empty text for null.
std::string AliasOf(const char* name, char aliasCharacter);

// Writes alias "." column (a null text as empty).
void AppendColumnReference(ClauseOutput& out, const char* alias, const char* column);
