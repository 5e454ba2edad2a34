// PasswordCrypt.cpp - SHA-512 crypt through libcrypt: crypt_r, with salts from crypt_gensalt_rn.
#include "PasswordCrypt.h"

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

}  // namespace

std::string newPasswordSetting() {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(kHashMethod, 0, nullptr, 0, setting, sizeof setting) == nullptr) return {};
    return setting;
}

std::string cryptPassword(const std::string& password, const std::string& setting) {
    auto area = std::make_unique<CryptArea>();
    const char* hash = crypt_r(password.c_str(), setting.c_str(), &area->data);
    // libcrypt answers a text starting with '*' for a setting it refuses.
    if (hash == nullptr || hash[0] == '*') return {};
    return hash;
}

}  // namespace halden
