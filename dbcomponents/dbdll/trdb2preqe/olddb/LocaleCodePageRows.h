// LocaleCodePageRows.h - the one list of locale codes and their code pages, in the order in which
// they are matched: the legacy driver compares codes whole, the driver interface looks for them.
#pragma once

#include <cstddef>
#include <cstdint>

struct LocaleCodePageRow {
    const char* code;  // 1 to 5 characters, upper case but for one row
    uint16_t codePage;
};

// Several codes occur more than once with different code pages; the first row of a code is the
// one either rule finds first.
inline constexpr LocaleCodePageRow kLocaleCodePageRows[] = {
    {"ZH_CN", 936}, {"CN", 936},   {"SG", 936},   {"ZH_TW", 950}, {"HK", 950},    // 1-5
    {"MO", 950},    {"TW", 950},   {"DE", 1252},  {"EN", 1252},   {"ES", 1252},   // 6-10
    {"FR", 1252},   {"IT", 1252},  {"JA", 932},   {"JP", 932},    {"KO", 949},    // 11-15
    {"KR", 949},    {"NL", 1252},  {"PT", 1252},  {"SV", 1252},   {"AF", 28591},  // 16-20
    {"AR", 28596},  {"BE", 28595}, {"BG", 28595}, {"CA", 28605},  {"CS", 28592},  // 21-25
    {"DA", 28605},  {"DE", 28605}, {"EL", 28597}, {"EN", 28591},  {"ES", 28605},  // 26-30
    {"ET", 28594},  {"EU", 28591}, {"FA", 65001}, {"FI", 28605},  {"FO", 28591},  // 31-35
    {"FR", 28605},  {"GD", 65001}, {"HE", 28598}, {"HI", 65001},  {"HR", 28592},  // 36-40
    {"HU", 28592},  {"IN", 65001}, {"IS", 28605}, {"IT", 28605},  {"JI", 28598},  // 41-45
    {"JP", 932},    {"KO", 949},   {"LT", 28594}, {"LV", 28594},  {"MK", 28595},  // 46-50
    {"MS", 65001},  {"MT", 28593}, {"NL", 28605}, {"NO", 28605},  {"PL", 28592},  // 51-55
    {"PT", 28605},  {"RM", 28591}, {"RO", 28592}, {"RU", 28595},  {"SB", 28592},  // 56-60
    {"SK", 28592},  {"SL", 28592}, {"SQ", 28591}, {"SR", 28595},  {"SV", 28605},  // 61-65
    {"SX", 65001},  {"TH", 65001}, {"TN", 65001}, {"TR", 65001},  {"TS", 65001},  // 66-70
    {"UK", 65001},  {"UR", 65001}, {"VI", 65001}, {"XH", 65001},  {"ZH", 65001},  // 71-75
    {"ZU", 65001},  {"AA", 28596}, {"AE", 28596}, {"BH", 28596},  {"DZ", 28596},  // 76-80
    {"EG", 28596},  {"IQ", 28596}, {"JO", 28596}, {"KW", 28596},  {"LB", 28596},  // 81-85
    {"LY", 28596},  {"MA", 28596}, {"OM", 28596}, {"QA", 28596},  {"SA", 28596},  // 86-90
    {"SY", 28596},  {"TN", 28596}, {"YE", 28596}, {"BY", 28595},  {"ES", 28605},  // 91-95
    {"CZ", 28592},  {"DK", 28605}, {"AT", 28605}, {"CH", 28605},  {"LI", 28605},  // 96-100
    {"LU", 28605},  {"GR", 28597}, {"AU", 28591}, {"BZ", 28591},  {"CA", 28591},  // 101-105
    {"GB", 28591},  {"IE", 28591}, {"JM", 28591}, {"NZ", 28591},  {"PH", 65001},  // 106-110
    {"TT", 28591},  {"US", 28591}, {"ZA", 28591}, {"ZW", 65001},  {"AR", 28591},  // 111-115
    {"BO", 28591},  {"CL", 28591}, {"CO", 28591}, {"CR", 28591},  {"DO", 28591},  // 116-120
    {"EC", 28591},  {"GT", 28591}, {"HN", 28591}, {"MX", 28591},  {"NI", 28591},  // 121-125
    {"PA", 28591},  {"PE", 28591}, {"PR", 28591}, {"PY", 28591},  {"SV", 28591},  // 126-130
    {"UY", 28591},  {"VE", 28591}, {"es", 28605}, {"EE", 28594},  {"BE", 28605},  // 131-135
    {"CA", 28591},  {"CH", 28605}, {"LU", 28605}, {"MC", 28591},  {"IL", 28598},  // 136-140
    {"CH", 28605},  {"KP", 65001}, {"BE", 28605}, {"NO", 28605},  {"BR", 28591},  // 141-145
    {"MO", 28592},  {"MO", 28595}, {"SI", 28592}, {"AL", 28591},  {"SP", 28595},  // 146-150
    {"SP", 65001},  {"FI", 28605}, {"SE", 28605}, {"UA", 65001},                  // 151-154
};

inline constexpr size_t kLocaleCodePageRowCount =
    sizeof(kLocaleCodePageRows) / sizeof(LocaleCodePageRow);
static_assert(kLocaleCodePageRowCount == 154, "every locale code row is listed");

// The longest code of a row.
inline constexpr size_t kMaxLocaleCodeLength = 5;
