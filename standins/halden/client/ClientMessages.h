// ClientMessages.h - the client library's own messages: what went wrong on the caller's side of
// a connection, numbered by kind.
#pragma once

#include <cstdint>

namespace halden::clientmessage {

struct Kind {
    int32_t number;
    int32_t severity;
};

inline constexpr Kind kBadArgument{101, 1};    // a null pointer, an unknown code, a bad length
inline constexpr Kind kOutOfSequence{102, 1};  // the call does not fit what the handle is doing
inline constexpr Kind kRefused{103, 1};        // the library declines a setting
inline constexpr Kind kUnknownServer{201, 5};
inline constexpr Kind kServerUnreachable{202, 5};
inline constexpr Kind kConnectionLost{203, 6};
inline constexpr Kind kConversion{301, 2};
inline constexpr Kind kAllocation{401, 6};
inline constexpr Kind kInternal{402, 6};  // the library failed in a way it did not foresee

}  // namespace halden::clientmessage
