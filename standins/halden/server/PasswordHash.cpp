// PasswordHash.cpp - crypt_r with a random salt from crypt_gensalt_rn, and a comparison that does
// not stop at the first differing byte.
#include "PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace halden {
namespace {

constexpr const char* kHashMethod = "$6$";  // SHA-512 crypt

// crypt_r's work area is large; keep it off the stack and wipe it after use.
struct CryptArea {
    crypt_data data;
    CryptArea() { std::memset(&data, 0, sizeof data); }
    ~CryptArea() { std::memset(&data, 0, sizeof data); }
};

bool sameBytes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

std::string hashPassword(const std::string& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(kHashMethod, 0, nullptr, 0, setting, sizeof setting) == nullptr) return {};
    auto area = std::make_unique<CryptArea>();
    const char* hash = crypt_r(password.c_str(), setting, &area->data);
    if (hash == nullptr || hash[0] == '*') return {};
    return hash;
}

bool verifyPassword(const std::string& password, const std::string& storedHash) {
    if (storedHash.empty() || storedHash[0] != '$') return false;
    auto area = std::make_unique<CryptArea>();
    const char* hash = crypt_r(password.c_str(), storedHash.c_str(), &area->data);
    return hash != nullptr && hash[0] != '*' && sameBytes(hash, storedHash);
}

}  // namespace halden
