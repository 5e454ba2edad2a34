// LikePattern.h - the server's LIKE: % any run of characters, _ one character, [abc] and [a-c]
// one of a set, [^abc] one not in it, an escape character making the next one plain; case
// counts, as the server's binary sort order has it.
#pragma once

#include <optional>
#include <string_view>

namespace halden {

bool likeMatches(std::string_view pattern, std::string_view text,
                 std::optional<char32_t> escape = std::nullopt);

}  // namespace halden
