// PasswordHash.cpp - login hashes as SHA-512 crypt texts with a random salt, and a comparison that
// does not stop at the first differing byte.
#include "PasswordHash.h"

#include "PasswordCrypt.h"

namespace halden {
namespace {

bool sameBytes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

std::string hashPassword(const std::string& password) {
    std::string setting = newPasswordSetting();
    if (setting.empty()) return {};
    return cryptPassword(password, setting);
}

bool verifyPassword(const std::string& password, const std::string& storedHash) {
    if (storedHash.empty() || storedHash[0] != '$') return false;
    std::string hash = cryptPassword(password, storedHash);
    return !hash.empty() && sameBytes(hash, storedHash);
}

}  // namespace halden
