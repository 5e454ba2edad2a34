// StringFunctions.cpp - the server's string functions over UTF-8 text by characters (binary
// values by bytes), and LIKE with the server's patterns.
#include <cctype>
#include <cmath>
#include <string>

#include "FunctionSupport.h"
#include "LikePattern.h"
#include "Session.h"
#include "values/CharacterSet.h"
#include "values/DecimalNumber.h"

namespace halden {
namespace {

// Implements SQL text functions as SQLite callbacks: each one reads its arguments from
// sqlite3_value pointers, computes an answer and sets one result on the context. Character
// positions are turned into byte offsets through characterCount and characterOffset, so that a cut
// does not fall inside a multi-byte UTF-8 character, while the callbacks that take binary values
// apart count in bytes. Where a character set matters, it comes from the session reached through
// sessionOf. The table near the end ties an SQL name and an argument count to a callback, and
// registerStringFunctions installs that table on a connection.
constexpr int64_t kDefaultStrLength = 10;
constexpr int64_t kMaxStrDecimals = 16;
constexpr size_t kSoundexLength = 4;

bool isBinary(sqlite3_value* value) {
    return sqlite3_value_type(value) == SQLITE_BLOB;
}

// SQLite gives a null pointer for a zero-length blob, so null is answered as an empty string and
// never reaches the string constructor. The pointer is fetched before the size, the order SQLite
// advises, and the bytes are copied because the pointer belongs to the value.
std::string bytesOf(sqlite3_value* value) {
    const void* blob = sqlite3_value_blob(value);
    if (blob == nullptr) return {};
    return std::string(static_cast<const char*>(blob),
                       static_cast<size_t>(sqlite3_value_bytes(value)));
}

// Keeps the result in the kind of the input: a blob stays a blob, anything else becomes text.
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the caller's string is
// gone once the callback returns.
void resultSameKind(sqlite3_context* context, bool binary, const std::string& value) {
    if (binary)
        sqlite3_result_blob(context, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT);
    else
        resultText(context, value);
}

// Characters [start, start + count) of a text (bytes of a binary value), both clamped.
std::string slice(const std::string& value, bool binary, int64_t start, int64_t count) {
    int64_t length =
        binary ? static_cast<int64_t>(value.size()) : static_cast<int64_t>(characterCount(value));
    // A start before the value uses up part of the count, as if the missing positions were there.
    // For substring('abcdef', -1, 4) the start arrives as -2 with count 4, and becomes start 0
    // with count 2, which gives 'ab'.
    if (start < 0) {
        count += start;
        start = 0;
    }
    // This test comes after the shift above, because the shift can bring the count to zero or
    // below.
    if (count <= 0 || start >= length) return {};
    if (start + count > length) count = length - start;
    if (binary) return value.substr(static_cast<size_t>(start), static_cast<size_t>(count));
    // Both ends are converted, since characters differ in width. The end may equal the character
    // count, which asks for the offset just past the last character.
    size_t from = characterOffset(value, static_cast<size_t>(start));
    size_t to = characterOffset(value, static_cast<size_t>(start + count));
    return value.substr(from, to - from);
}

void charIndex(sqlite3_context* context, int count, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1])) return sqlite3_result_null(context);
    std::string wanted = textOf(values[0]);
    std::string text = textOf(values[1]);
    size_t from = 0;
    if (count == 3) {
        std::optional<int64_t> start = integerOf(values[2]);
        // The start counts characters from 1, so a start of 3 skips two of them. A start of 1 or
        // less, or one that gives no integer, searches from the beginning.
        if (start && *start > 1) from = characterOffset(text, static_cast<size_t>(*start - 1));
    }
    // std::string::find would report an empty text as found at once; here an empty wanted text
    // counts as not found and gives 0.
    size_t found = wanted.empty() ? std::string::npos : text.find(wanted, from);
    if (found == std::string::npos) return sqlite3_result_int(context, 0);
    // The search works on bytes, so the characters before the match are counted to get the
    // position: in 'éa' the 'a' is found at byte 2, one character precedes it, and the answer is
    // 2.
    sqlite3_result_int64(
        context, static_cast<int64_t>(characterCount(std::string_view(text).substr(0, found))) + 1);
}

void charLength(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    if (isBinary(values[0])) return sqlite3_result_int(context, sqlite3_value_bytes(values[0]));
    sqlite3_result_int64(context, static_cast<int64_t>(characterCount(textOf(values[0]))));
}

void substring(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1]) || isNullValue(values[2]))
        return sqlite3_result_null(context);
    std::optional<int64_t> start = integerOf(values[1]);
    std::optional<int64_t> length = integerOf(values[2]);
    // A negative length gives NULL, not an empty result. A zero or negative start is let through,
    // because slice clamps it after the change from 1-based to 0-based.
    if (!start || !length || *length < 0) return sqlite3_result_null(context);
    bool binary = isBinary(values[0]);
    std::string value = binary ? bytesOf(values[0]) : textOf(values[0]);
    resultSameKind(context, binary, slice(value, binary, *start - 1, *length));
}

void right(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1])) return sqlite3_result_null(context);
    std::optional<int64_t> count = integerOf(values[1]);
    if (!count || *count < 0) return sqlite3_result_null(context);
    bool binary = isBinary(values[0]);
    std::string value = binary ? bytesOf(values[0]) : textOf(values[0]);
    int64_t length =
        binary ? static_cast<int64_t>(value.size()) : static_cast<int64_t>(characterCount(value));
    // A count beyond the length makes the start negative, and slice takes the excess off again:
    // right('abc', 5) asks for start -2 and count 5, which becomes start 0 and count 3, the whole
    // text.
    resultSameKind(context, binary, slice(value, binary, length - *count, *count));
}

void space(sqlite3_context* context, int, sqlite3_value** values) {
    // No separate NULL test is made: an argument that gives no integer ends in NULL together with
    // a negative count.
    std::optional<int64_t> count = integerOf(values[0]);
    if (!count || *count < 0) return sqlite3_result_null(context);
    resultText(context, std::string(static_cast<size_t>(*count), ' '));
}

void replicate(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    std::optional<int64_t> count = integerOf(values[1]);
    if (!count || *count < 0) return sqlite3_result_null(context);
    std::string piece = textOf(values[0]);
    // Passing -1 reads the connection's length limit without changing it.
    int limit = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
    // Dividing the limit avoids a product that could overflow. With a limit of 1000000 and a piece
    // of 3 bytes, counts above 333333 are refused before any memory is reserved. The test for an
    // empty piece keeps the division from dividing by zero.
    if (!piece.empty() && *count > limit / static_cast<int64_t>(piece.size()))
        return sqlite3_result_error_toobig(context);
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(*count));
    for (int64_t i = 0; i < *count; ++i) text += piece;
    resultText(context, text);
}

void reverse(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    bool binary = isBinary(values[0]);
    std::string value = binary ? bytesOf(values[0]) : textOf(values[0]);
    std::string reversed;
    if (binary) {
        reversed.assign(value.rbegin(), value.rend());
    } else {
        // Walks from the last character to the first and copies the bytes of each in their own
        // order; reversing the bytes would break multi-byte characters. For 'aé' the first round
        // copies bytes 1 and 2, the second copies byte 0, giving 'éa'. `end` is where the
        // character copied last began.
        size_t end = value.size();
        for (size_t count = characterCount(value); count > 0; --count) {
            size_t start = characterOffset(value, count - 1);
            reversed += value.substr(start, end - start);
            end = start;
        }
    }
    resultSameKind(context, binary, reversed);
}

void stuff(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    std::optional<int64_t> start = integerOf(values[1]);
    std::optional<int64_t> length = integerOf(values[2]);
    std::string text = textOf(values[0]);
    int64_t characters = static_cast<int64_t>(characterCount(text));
    // The start must fall on an existing character, so an empty text gives NULL for every start,
    // and appending after the last character is not possible.
    if (!start || !length || *start < 1 || *start > characters || *length < 0)
        return sqlite3_result_null(context);
    // A NULL replacement only deletes: stuff('abcdef', 2, 3, NULL) keeps byte 0 and the bytes from
    // 4 on, which gives 'aef'.
    std::string inserted = isNullValue(values[3]) ? "" : textOf(values[3]);
    size_t from = characterOffset(text, static_cast<size_t>(*start - 1));
    size_t to = characterOffset(text, static_cast<size_t>(*start - 1 + *length));
    resultText(context, text.substr(0, from) + inserted + text.substr(to));
}

// Letters that share a digit count as the same sound. Vowels, h, w, y and whatever is no listed
// consonant get '0', which soundexOf never writes as a digit of its own. The cast is needed
// because std::tolower is undefined for negative char values.
char soundexCode(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'b':
        case 'f':
        case 'p':
        case 'v':
            return '1';
        case 'c':
        case 'g':
        case 'j':
        case 'k':
        case 'q':
        case 's':
        case 'x':
        case 'z':
            return '2';
        case 'd':
        case 't':
            return '3';
        case 'l':
            return '4';
        case 'm':
        case 'n':
            return '5';
        case 'r':
            return '6';
        default:
            return '0';
    }
}

// Builds the first letter plus up to three digits, skipping characters that are no letters.
// 'Pfister' gives P236: f has the same digit as P and is dropped, s adds 2, t adds 3 and r adds 6.
std::string soundexOf(const std::string& text) {
    std::string code;
    char previous = 0;
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) continue;
        char digit = soundexCode(c);
        if (code.empty()) {
            code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        } else if (digit != '0' && digit != previous) {
            code.push_back(digit);
        }
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // h and w leave the previous digit standing, so equal sounds around them count once: in
        // 'Ashcraft' the c after the h repeats the 2 of the s, and the code is A261. A vowel sets
        // the previous digit to '0', so the same digit may be written again after it.
        if (lower != 'h' && lower != 'w') previous = digit;
        if (code.size() == kSoundexLength) break;
    }
    // A text without letters has a code too, so the result has four characters in every case;
    // shorter codes are filled with zeros, as 'Lee' to L000.
    if (code.empty()) return "0000";
    while (code.size() < kSoundexLength) code.push_back('0');
    return code;
}

void soundex(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    resultText(context, soundexOf(textOf(values[0])));
}

void difference(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1])) return sqlite3_result_null(context);
    std::string a = soundexOf(textOf(values[0])), b = soundexOf(textOf(values[1]));
    int same = 0;
    // Indexing both codes up to kSoundexLength relies on soundexOf returning exactly that many
    // characters. The answer runs from 0 to 4: 'Smith' and 'Smythe' are both S530 and give 4.
    for (size_t i = 0; i < kSoundexLength; ++i) {
        if (a[i] == b[i]) ++same;
    }
    sqlite3_result_int(context, same);
}

// The position of the first match of a pattern that begins with %, as the server defines it:
// the pattern without its leading % matched at each position in turn.
void patIndex(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1])) return sqlite3_result_null(context);
    std::string pattern = textOf(values[0]);
    std::string text = textOf(values[1]);
    // Without a leading % the pattern is tied to the start of the text, so 1 is the only position
    // it can have.
    if (pattern.empty() || pattern[0] != '%')
        return sqlite3_result_int(context, likeMatches(pattern, text) ? 1 : 0);
    std::string rest = pattern.substr(1);
    size_t characters = characterCount(text);
    // Trying the positions in ascending order makes the first hit the leftmost one. For '%c%' in
    // 'abcd' the rest 'c%' fails on 'abcd' and 'bcd' and matches 'cd' at i = 2, which gives 3. An
    // empty text is never tried and gives 0.
    for (size_t i = 0; i < characters; ++i) {
        if (likeMatches(rest, std::string_view(text).substr(characterOffset(text, i))))
            return sqlite3_result_int64(context, static_cast<int64_t>(i) + 1);
    }
    sqlite3_result_int(context, 0);
}

// The code of the first character in the server's character set (its first byte).
void ascii(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    std::string text = textOf(values[0]);
    if (text.empty()) return sqlite3_result_null(context);
    // Only the first character is converted, so the characters after it have no influence on the
    // result.
    std::string first = text.substr(0, characterOffset(text, 1));
    std::string bytes = utf8ToCharacterSet(sessionOf(context).serverCharacterSet(), first);
    // The cast keeps bytes above 127 positive: 0xE9 gives 233, not -23.
    sqlite3_result_int(context, static_cast<unsigned char>(bytes[0]));
}

// The character of a code of the server's character set.
void character(sqlite3_context* context, int, sqlite3_value** values) {
    std::optional<int64_t> code = integerOf(values[0]);
    // The code has to fit into the one byte that is converted below.
    if (!code || *code < 0 || *code > 255) return sqlite3_result_null(context);
    std::string byte(1, static_cast<char>(*code));
    resultText(context, characterSetToUtf8(sessionOf(context).serverCharacterSet(), byte));
}

// upper and lower fold the letters of the server's character set.
template <bool Upper>
void foldCase(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    // A binary value has no letters to fold and is returned as it came, still a blob.
    if (isBinary(values[0])) return sqlite3_result_value(context, values[0]);
    resultText(context,
               foldedCase(sessionOf(context).serverCharacterSet(), textOf(values[0]), Upper));
}

// str(number [, length [, decimals]]): the number rounded and right-justified in the length, or
// the length in asterisks when it does not fit.
void str(sqlite3_context* context, int count, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    std::optional<double> number = doubleOf(values[0]);
    int64_t length = kDefaultStrLength, decimals = 0;
    if (count >= 2) {
        std::optional<int64_t> given = integerOf(values[1]);
        if (!given || *given <= 0) return sqlite3_result_null(context);
        length = *given;
    }
    if (count >= 3) {
        std::optional<int64_t> given = integerOf(values[2]);
        if (!given || *given < 0) return sqlite3_result_null(context);
        // Too many decimals are cut to the maximum, while a length of zero or less, or a negative
        // number of decimals, gives NULL.
        decimals = *given < kMaxStrDecimals ? *given : kMaxStrDecimals;
    }
    DecimalNumber decimal;
    if (!number || !DecimalNumber::fromDouble(*number, decimal))
        return sqlite3_result_null(context);
    std::string text = decimal.rescaled(static_cast<int32_t>(decimals)).toText();
    // The second attempt starts from the unrounded decimal again, so nothing is rounded twice.
    // str(123.456, 5, 2) first gives '123.46', six characters for a length of 5, then '123', which
    // is padded to five. str(12345, 3) fits neither way and gives '***'.
    if (static_cast<int64_t>(text.size()) > length) {
        // Fewer decimals before giving up, as the server does.
        text = decimal.rescaled(0).toText();
        if (static_cast<int64_t>(text.size()) > length)
            return resultText(context, std::string(static_cast<size_t>(length), '*'));
    }
    // The text is no longer than the length at this point, so the unsigned subtraction cannot
    // wrap.
    resultText(context, std::string(static_cast<size_t>(length) - text.size(), ' ') + text);
}

// SQLite turns `text LIKE pattern` into a call with the pattern first, so values[0] is the pattern
// and values[1] the text. The optional third argument is the ESCAPE character.
void like(sqlite3_context* context, int count, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1])) return sqlite3_result_null(context);
    std::optional<char32_t> escape;
    if (count == 3) {
        std::string text = textOf(values[2]);
        if (characterCount(text) != 1)
            return resultServerError(context, "The escape character must be one character.");
        escape = static_cast<unsigned char>(text[0]);
    }
    sqlite3_result_int(context, likeMatches(textOf(values[0]), textOf(values[1]), escape) ? 1 : 0);
}

// A function that takes optional arguments needs a row for each count. SQLite runs the LIKE
// operator through the function named like, so the two rows for it also change what the operator
// does; upper, lower and char replace built-in functions of the same name.
constexpr FunctionEntry kStringFunctions[] = {
    {"charindex", 2, true, charIndex},
    {"charindex", 3, true, charIndex},
    {"char_length", 1, true, charLength},
    {"substring", 3, true, substring},
    {"halden_right", 2, true, right},
    {"space", 1, true, space},
    {"replicate", 2, true, replicate},
    {"reverse", 1, true, reverse},
    {"stuff", 4, true, stuff},
    {"soundex", 1, true, soundex},
    {"difference", 2, true, difference},
    {"patindex", 2, true, patIndex},
    {"ascii", 1, true, ascii},
    {"char", 1, true, character},
    {"upper", 1, true, foldCase<true>},
    {"lower", 1, true, foldCase<false>},
    {"str", 1, true, str},
    {"str", 2, true, str},
    {"str", 3, true, str},
    {"like", 2, true, like},
    {"like", 3, true, like},
};

}  // namespace

// The session goes along because callbacks such as ascii and foldCase ask it for the character set
// at each call, so it has to outlive their use.
void registerStringFunctions(sqlite3* database, Session& session) {
    registerFunctions(database, session, kStringFunctions);
}

}  // namespace halden
