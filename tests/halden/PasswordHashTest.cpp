// PasswordHashTest.cpp - login hashes are SHA-512 crypt texts: the published vectors come out
// exactly (rounds, salts cut to 16 characters), a count of rounds below the minimum is refused,
// and a new hash has a fresh salt and verifies its own password only.
#include "server/PasswordHash.h"

#include <gtest/gtest.h>

#include <string>

#include "server/PasswordCrypt.h"

namespace {

struct CryptVector {
    const char* setting;
    const char* password;
    const char* expected;
};

// The published SHA-512 crypt vectors: setting and password, then the result's setting part and
// its digest.
// clang-format off
const CryptVector kVectors[] = {
    {"$6$saltstring", "Hello world!",
     "$6$saltstring$"
     "svn8UoSVapNtMuq1ukKS4tPQd8iKwSMHWjl/O817G3uBnIFNjnQJuesI68u4OTLiBFdcbYEdFCoEOfaS35inz1"},
    {"$6$rounds=10000$saltstringsaltstring", "Hello world!",
     "$6$rounds=10000$saltstringsaltst$"
     "OW1/O6BYHV6BcXZu8QVeXbDWra3Oeqh0sbHbbMCVNSnCM/UrjmM0Dp8vOuZeHBy/YTBmSK6H9qs/y3RnOaw5v."},
    {"$6$rounds=5000$toolongsaltstring", "This is just a test",
     "$6$rounds=5000$toolongsaltstrin$"
     "lQ8jolhgVRVhY4b5pZKaysCLi0QBxGoNeKQzQ3glMhwllF7oGDZxUhx1yxdYcz/e1JSbq3y6JMxxl8audkUEm0"},
    {"$6$rounds=1400$anotherlongsaltstring",
     "a very much longer text to encrypt.  This one even stretches over morethan one line.",
     "$6$rounds=1400$anotherlongsalts$"
     "POfYwTEok97VWcjxIiSOjiykti.o/pQs.wPvMxQ6Fm7I6IoYN3CmLs66x9t0oSwbtEW7o7UmJEiDwGqd8p4ur1"},
    {"$6$rounds=77777$short", "we have a short salt string but not a short password",
     "$6$rounds=77777$short$"
     "WuQyW2YR.hBNpjjRhpYD/ifIw05xdfeEyQoMxIXbkvr0gge1a1x3yRULJ5CCaUeOxFmtlcGZelFl5CxtgfiAc0"},
    {"$6$rounds=123456$asaltof16chars..", "a short string",
     "$6$rounds=123456$asaltof16chars..$"
     "BtCwjqMJGx5hrJhZywWvt0RLE8uZ4oPwcelCjmw2kSYu.Ec6ycULevoBK25fs2xXgMNrCzIMVcgEJAstJeonj1"},
};
// clang-format on

TEST(PasswordHash, Sha512CryptGivesThePublishedVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(halden::cryptPassword(v.password, v.setting), v.expected) << v.setting;
        // A stored hash verifies its password, and only that one.
        EXPECT_TRUE(halden::verifyPassword(v.password, v.expected)) << v.setting;
        EXPECT_FALSE(halden::verifyPassword(std::string(v.password) + " ", v.expected))
            << v.setting;
    }
}

TEST(PasswordHash, FewerRoundsThanTheMinimumAreRefused) {
    EXPECT_EQ(
        halden::cryptPassword("the minimum number is still observed", "$6$rounds=10$roundstoolow"),
        "");
    EXPECT_FALSE(halden::verifyPassword("x", "$6$rounds=10$roundstoolow$"));
}

// "$6$", a salt of 16 characters, '$' and the digest's 86, all of the crypt alphabet.
bool hasNewHashForm(const std::string& hash) {
    const std::string alphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return hash.size() == 3 + 16 + 1 + 86 && hash.compare(0, 3, "$6$") == 0 && hash[19] == '$' &&
           hash.substr(3, 16).find_first_not_of(alphabet) == std::string::npos &&
           hash.substr(20).find_first_not_of(alphabet) == std::string::npos;
}

TEST(PasswordHash, ANewHashHasAFreshSaltAndVerifiesItsOwnPasswordOnly) {
    const std::string first = halden::hashPassword("report-sample");
    const std::string second = halden::hashPassword("report-sample");
    EXPECT_TRUE(hasNewHashForm(first)) << first;
    EXPECT_TRUE(hasNewHashForm(second)) << second;
    EXPECT_NE(first.substr(0, 20), second.substr(0, 20));  // "$6$" and the salt
    EXPECT_TRUE(halden::verifyPassword("report-sample", first));
    EXPECT_FALSE(halden::verifyPassword("Report-sample", first));
    EXPECT_FALSE(halden::verifyPassword("report-sample", ""));
}

}  // namespace
