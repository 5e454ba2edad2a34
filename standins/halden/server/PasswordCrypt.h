// PasswordCrypt.h - the SHA-512 crypt ("$6$") that login hashes are made with, one backend per
// system: libcrypt here, our own over the system's SHA-512 on Windows.
#pragma once

#include <string>

namespace halden {

// A new "$6$" setting with a random salt and the default rounds; empty when none can be made.
std::string newPasswordSetting();

// The crypt text of a password under a setting (or a stored hash, whose setting part is used);
// empty when the backend refuses the setting or cannot make the hash. Every backend knows "$6$".
std::string cryptPassword(const std::string& password, const std::string& setting);

}  // namespace halden
