// PasswordHash.h - logins keep salted password hashes (SHA-512 crypt), never the password;
// checking one spends the same time whatever the outcome.
#pragma once

#include <string>

namespace halden {

// A new salted SHA-512 crypt hash of the password; empty when none can be made.
std::string hashPassword(const std::string& password);

// True when the password hashes to the stored hash.
bool verifyPassword(const std::string& password, const std::string& storedHash);

}  // namespace halden
