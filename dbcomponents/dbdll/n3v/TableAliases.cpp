// TableAliases.cpp - aliases made in the ANSI code page, character by character.
#include "TableAliases.h"

#include "LanguageModule.h"
#include "LegacyMessages.h"
#include "LegacyText.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"

namespace {

constexpr char kDefaultAliasCharacter = '_';

}  // namespace

char AliasCharacter() {
    // Zeroed first, so a load that writes nothing reads as an empty string and leads to the
    // default below.
    char loaded[kLoadedStringChars + 1] = {};
    platform::loadString(CurrentLanguageModule(), kStringAliasCharacter, loaded, sizeof loaded);
    if (loaded[0] == '\0' || platform::characterLength(platform::kAnsiCodePage, loaded) != 1)
        return kDefaultAliasCharacter;
    return loaded[0];
}

char* MakeAliasInPlace(char* name, char aliasCharacter) {
    if (name == nullptr) return name;
    // Advances by whole characters; stepping by bytes could change half of a two-byte character.
    for (char* at = name; *at != '\0'; at = const_cast<char*>(NextCharacter(at))) {
        if (*at == ' ' || *at == '.') *at = aliasCharacter;
    }
    return name;
}

std::string AliasOf(const char* name, char aliasCharacter) {
    std::string alias = name != nullptr ? name : "";
    // One byte replaces one byte, so the string's length stays right although it is changed
    // through its buffer.
    MakeAliasInPlace(alias.data(), aliasCharacter);
    return alias;
}

// Both parts are written as given; blanks and points in the alias must have been replaced
// beforehand.
void AppendColumnReference(ClauseOutput& out, const char* alias, const char* column) {
    out.append(alias != nullptr ? alias : "");
    out.append(".");
    out.append(column != nullptr ? column : "");
}
