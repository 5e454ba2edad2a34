// PasswordCrypt.cpp - SHA-512 crypt on Windows, written over the system's SHA-512 and random
// source (BCrypt): the same "$6$" texts that libcrypt makes and reads on Linux, so a server
// folder made on one system takes its logins on the other.
#include "../PasswordCrypt.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace halden {
namespace {

constexpr std::string_view kMethod = "$6$";
constexpr std::string_view kRoundsField = "rounds=";
constexpr size_t kMaxSaltLength = 16;
constexpr size_t kRandomSaltBytes = 12;  // 16 salt characters
constexpr unsigned kDefaultRounds = 5000;
// libcrypt refuses a count outside these bounds rather than clamping it; so does this backend.
constexpr unsigned kMinRounds = 1000;
constexpr unsigned kMaxRounds = 999999999;
constexpr std::string_view kAlphabet =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

constexpr size_t kDigestSize = 64;
using Digest = std::array<unsigned char, kDigestSize>;

// Appends the low 6-bit groups of `value`, lowest first, as crypt texts spell bytes.
void appendCharacters(std::string& text, unsigned value, int characters) {
    for (int i = 0; i < characters; ++i, value >>= 6) text += kAlphabet[value & 0x3f];
}

bool succeeded(NTSTATUS status) {
    return status >= 0;
}

// The system's SHA-512 provider, opened once for the process.
BCRYPT_ALG_HANDLE sha512Provider() {
    static BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!succeeded(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA512_ALGORITHM, nullptr, 0)))
            return BCRYPT_ALG_HANDLE{};
        return opened;
    }();
    return provider;
}

// One SHA-512 digest fed piece by piece; any failure makes finish() answer nothing.
class Sha512 {
  public:
    Sha512() {
        BCRYPT_ALG_HANDLE provider = sha512Provider();
        ok_ = provider != nullptr &&
              succeeded(BCryptCreateHash(provider, &hash_, nullptr, 0, nullptr, 0, 0));
    }
    ~Sha512() {
        if (hash_ != nullptr) BCryptDestroyHash(hash_);
    }
    Sha512(const Sha512&) = delete;
    Sha512& operator=(const Sha512&) = delete;

    void add(std::string_view bytes) {
        if (!ok_ || bytes.empty()) return;
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
        ok_ = succeeded(BCryptHashData(hash_, data, static_cast<ULONG>(bytes.size()), 0));
    }
    void add(const Digest& digest, size_t length = kDigestSize) {
        add(std::string_view(reinterpret_cast<const char*>(digest.data()), length));
    }
    std::optional<Digest> finish() {
        Digest digest{};
        if (!ok_ || !succeeded(BCryptFinishHash(hash_, digest.data(), kDigestSize, 0)))
            return std::nullopt;
        return digest;
    }

  private:
    BCRYPT_HASH_HANDLE hash_ = nullptr;
    bool ok_ = false;
};

// `length` bytes of the digest repeated, as the algorithm stretches its password and salt.
std::string repeatedTo(const Digest& digest, size_t length) {
    std::string bytes;
    bytes.reserve(length);
    for (size_t i = 0; i < length; ++i) bytes += static_cast<char>(digest[i % kDigestSize]);
    return bytes;
}

struct Setting {
    unsigned rounds = kDefaultRounds;
    bool roundsGiven = false;
    std::string_view salt;
};

// "$6$[rounds=N$]salt[$...]": the salt ends at its '$' and is cut to 16 characters.
std::optional<Setting> parseSetting(std::string_view text) {
    if (text.substr(0, kMethod.size()) != kMethod) return std::nullopt;
    text.remove_prefix(kMethod.size());
    Setting setting;
    if (text.substr(0, kRoundsField.size()) == kRoundsField) {
        text.remove_prefix(kRoundsField.size());
        size_t end = text.find('$');
        if (end == std::string_view::npos) return std::nullopt;
        auto [next, error] = std::from_chars(text.data(), text.data() + end, setting.rounds);
        if (error != std::errc() || next != text.data() + end || setting.rounds < kMinRounds ||
            setting.rounds > kMaxRounds)
            return std::nullopt;
        setting.roundsGiven = true;
        text.remove_prefix(end + 1);
    }
    setting.salt = text.substr(0, std::min(text.find('$'), kMaxSaltLength));
    return setting;
}

// The 86 characters of the final digest, its bytes taken in the algorithm's own order.
std::string encodeDigest(const Digest& d) {
    static constexpr unsigned char kOrder[21][3] = {
        {0, 21, 42},  {22, 43, 1},  {44, 2, 23},  {3, 24, 45},  {25, 46, 4},  {47, 5, 26},
        {6, 27, 48},  {28, 49, 7},  {50, 8, 29},  {9, 30, 51},  {31, 52, 10}, {53, 11, 32},
        {12, 33, 54}, {34, 55, 13}, {56, 14, 35}, {15, 36, 57}, {37, 58, 16}, {59, 17, 38},
        {18, 39, 60}, {40, 61, 19}, {62, 20, 41}};
    std::string text;
    for (const auto& group : kOrder)
        appendCharacters(text,
                         unsigned{d[group[0]]} << 16 | unsigned{d[group[1]]} << 8 | d[group[2]], 4);
    appendCharacters(text, d[63], 2);
    return text;
}

std::optional<Digest> sha512Crypt(std::string_view password, const Setting& setting) {
    std::string_view salt = setting.salt;

    Sha512 alternate;
    alternate.add(password);
    alternate.add(salt);
    alternate.add(password);
    std::optional<Digest> b = alternate.finish();
    if (!b) return std::nullopt;

    Sha512 first;
    first.add(password);
    first.add(salt);
    first.add(repeatedTo(*b, password.size()));
    for (size_t n = password.size(); n > 0; n >>= 1) {
        if (n & 1)
            first.add(*b);
        else
            first.add(password);
    }
    std::optional<Digest> a = first.finish();
    if (!a) return std::nullopt;

    Sha512 passwordDigest;
    for (size_t i = 0; i < password.size(); ++i) passwordDigest.add(password);
    std::optional<Digest> dp = passwordDigest.finish();
    Sha512 saltDigest;
    for (size_t i = 0; i < 16u + (*a)[0]; ++i) saltDigest.add(salt);
    std::optional<Digest> ds = saltDigest.finish();
    if (!dp || !ds) return std::nullopt;
    const std::string p = repeatedTo(*dp, password.size());
    const std::string s = repeatedTo(*ds, salt.size());

    std::optional<Digest> c = a;
    for (unsigned round = 0; round < setting.rounds && c; ++round) {
        Sha512 next;
        if (round & 1)
            next.add(p);
        else
            next.add(*c);
        if (round % 3 != 0) next.add(s);
        if (round % 7 != 0) next.add(p);
        if (round & 1)
            next.add(*c);
        else
            next.add(p);
        c = next.finish();
    }
    return c;
}

}  // namespace

std::string newPasswordSetting() {
    std::array<unsigned char, kRandomSaltBytes> random{};
    if (!succeeded(BCryptGenRandom(nullptr, random.data(), kRandomSaltBytes,
                                   BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return {};
    std::string setting(kMethod);
    for (size_t i = 0; i < kRandomSaltBytes; i += 3)
        appendCharacters(
            setting, unsigned{random[i]} << 16 | unsigned{random[i + 1]} << 8 | random[i + 2], 4);
    return setting;
}

std::string cryptPassword(const std::string& password, const std::string& settingText) {
    std::optional<Setting> setting = parseSetting(settingText);
    if (!setting) return {};
    std::optional<Digest> digest = sha512Crypt(password, *setting);
    if (!digest) return {};
    std::string text(kMethod);
    if (setting->roundsGiven)
        text += std::string(kRoundsField) + std::to_string(setting->rounds) + "$";
    text += setting->salt;
    text += '$';
    return text + encodeDigest(*digest);
}

}  // namespace halden
