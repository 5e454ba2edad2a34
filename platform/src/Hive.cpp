// Hive.cpp - reading a registry root's text hive: finding its file, parsing its key and value
// lines, and looking keys and values up by name without regard to case.
#include "Hive.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/CodePage.h"

namespace platform::hive {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDeniedMark = "denied";
constexpr std::string_view kDwordPrefix = "dword:";
constexpr std::string_view kExpandPrefix = "expand:";
constexpr std::string_view kHexPrefix = "hex:";
constexpr std::string_view kTypedHexPrefix = "hex(";
constexpr std::string_view kTypedHexClose = "):";
constexpr size_t kMaxDwordDigits = 8;
constexpr size_t kMaxByteDigits = 2;

constexpr const char* kUserHiveVariable = "N3V_REGISTRY_USER";
constexpr const char* kMachineHiveVariable = "N3V_REGISTRY_MACHINE";
constexpr const char* kMachineHiveFile = "/etc/tarsel-zuzeriz/registry";
constexpr const char* kUserHiveBelowConfig = "/tarsel-zuzeriz/registry";

// A hive is a small text file; a larger file is refused rather than read whole into memory.
constexpr std::uintmax_t kMaxHiveBytes = 16u << 20;

std::string_view trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::u16string fromUtf8(std::string_view text) {
    return narrowToWide(kUtf8CodePage, std::string(text));
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The inside of a text that begins and ends with a double quote.
std::optional<std::string_view> unquote(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    return text.substr(1, text.size() - 2);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<uint32_t> parseHex(std::string_view digits, size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    uint32_t number = 0;
    for (char c : digits) {
        int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        number = number * 16 + static_cast<uint32_t>(digit);
    }
    return number;
}

std::optional<std::vector<uint8_t>> parseHexBytes(std::string_view list) {
    std::vector<uint8_t> bytes;
    if (trim(list).empty()) return bytes;
    while (true) {
        size_t comma = list.find(',');
        std::optional<uint32_t> byte = parseHex(trim(list.substr(0, comma)), kMaxByteDigits);
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*byte));
        if (comma == std::string_view::npos) return bytes;
        list.remove_prefix(comma + 1);
    }
}

// `hex(type):bytes`: the type in hexadecimal, 1 to 8 digits, then the bytes as `hex:` has them.
std::optional<Value> parseTypedBytes(std::string_view data) {
    data.remove_prefix(kTypedHexPrefix.size());
    size_t close = data.find(kTypedHexClose);
    if (close == std::string_view::npos) return std::nullopt;
    std::optional<uint32_t> type = parseHex(data.substr(0, close), kMaxDwordDigits);
    if (!type) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes =
        parseHexBytes(data.substr(close + kTypedHexClose.size()));
    if (!bytes) return std::nullopt;
    Value value;
    value.type = *type;
    value.bytes = std::move(*bytes);
    value.raw = true;
    return value;
}

// `"Name"=data`, the data in one of the five forms; nothing for any other shape.
std::optional<Value> parseValueLine(std::string_view line) {
    size_t nameEnd = line.find('"', 1);
    if (nameEnd == std::string_view::npos || nameEnd + 1 >= line.size() || line[nameEnd + 1] != '=')
        return std::nullopt;
    Value value;
    value.name = fromUtf8(line.substr(1, nameEnd - 1));
    std::string_view data = trim(line.substr(nameEnd + 2));

    if (std::optional<std::string_view> text = unquote(data)) {
        value.type = kRegistryString;
        value.text = fromUtf8(*text);
        return value;
    }
    if (startsWith(data, kExpandPrefix)) {
        std::optional<std::string_view> text = unquote(data.substr(kExpandPrefix.size()));
        if (!text) return std::nullopt;
        value.type = kRegistryExpandString;
        value.text = fromUtf8(*text);
        return value;
    }
    if (startsWith(data, kDwordPrefix)) {
        std::optional<uint32_t> number =
            parseHex(data.substr(kDwordPrefix.size()), kMaxDwordDigits);
        if (!number) return std::nullopt;
        value.type = kRegistryDword;
        for (int shift = 0; shift < 32; shift += 8)
            value.bytes.push_back(static_cast<uint8_t>(*number >> shift));
        return value;
    }
    if (startsWith(data, kTypedHexPrefix)) {
        std::optional<Value> typed = parseTypedBytes(data);
        if (!typed) return std::nullopt;
        typed->name = std::move(value.name);
        return typed;
    }
    if (startsWith(data, kHexPrefix)) {
        std::optional<std::vector<uint8_t>> bytes = parseHexBytes(data.substr(kHexPrefix.size()));
        if (!bytes) return std::nullopt;
        value.type = kRegistryBinary;
        value.bytes = std::move(*bytes);
        return value;
    }
    return std::nullopt;
}

// `[Path]` or `[Path] denied`; nothing for any other shape.
std::optional<Key> parseKeyLine(std::string_view line) {
    size_t close = line.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view mark = trim(line.substr(close + 1));
    if (!mark.empty() && mark != kDeniedMark) return std::nullopt;
    Key key;
    key.path = std::u16string(trimKeyPath(fromUtf8(line.substr(1, close - 1))));
    key.denied = !mark.empty();
    return key;
}

// The key path `path` lies below `ancestor`.
bool isBelow(std::u16string_view path, std::u16string_view ancestor) {
    return path.size() > ancestor.size() && path[ancestor.size()] == u'\\' &&
           sameName(path.substr(0, ancestor.size()), ancestor);
}

// Says once why a root's hive file is read as empty, until the reason or the path changes: hives
// are read on every registry call, and one line is enough for whoever looks at the output.
void traceRefusedHive(RegistryRoot root, const std::string& path, const char* reason) {
    static std::mutex lock;
    static std::string lastTraced[2];
    const std::string line = "registry hive " + path + " " + reason + "; read as an empty hive";
    std::lock_guard<std::mutex> hold(lock);
    std::string& last = lastTraced[root == RegistryRoot::LocalMachine ? 1 : 0];
    if (last == line) return;
    last = line;
    std::fprintf(stderr, "n3v platform: %s\n", line.c_str());
}

// The text of the hive file at `path`, when it is a regular file of at most kMaxHiveBytes that
// can be read; otherwise the reason it is not read. Only a regular file is opened, so that a
// FIFO or a device never blocks the reader; a missing file has no reason (an empty hive, as
// usual).
std::optional<std::string> readHiveFile(const std::string& path, const char*& reason) {
    reason = nullptr;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (error) {
        reason = "cannot be examined";
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        reason = "is not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        reason = "cannot be examined";
        return std::nullopt;
    }
    if (size > kMaxHiveBytes) {
        reason = "is larger than 16 MiB";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // A file that grew since its size was taken is read only as far as that size.
    if (!file || !file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        reason = "cannot be read";
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::u16string_view trimKeyPath(std::u16string_view path) {
    while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
    return path;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        UChar32 left, right;
        U16_NEXT(a.data(), i, a.size(), left);
        U16_NEXT(b.data(), j, b.size(), right);
        if (u_foldCase(left, U_FOLD_CASE_DEFAULT) != u_foldCase(right, U_FOLD_CASE_DEFAULT))
            return false;
    }
    return i == a.size() && j == b.size();
}

std::string hiveFilePath(RegistryRoot root) {
    if (root == RegistryRoot::LocalMachine) {
        std::string named = environmentText(kMachineHiveVariable);
        return named.empty() ? kMachineHiveFile : named;
    }
    std::string named = environmentText(kUserHiveVariable);
    if (!named.empty()) return named;
    std::string config = environmentText("XDG_CONFIG_HOME");
    if (!config.empty()) return config + kUserHiveBelowConfig;
    std::string home = environmentText("HOME");
    if (!home.empty()) return home + "/.config" + kUserHiveBelowConfig;
    return {};
}

Hive Hive::read(RegistryRoot root) {
    std::string path = hiveFilePath(root);
    if (path.empty()) return {};
    const char* reason = nullptr;
    std::optional<std::string> text = readHiveFile(path, reason);
    if (!text) {
        if (reason != nullptr) traceRefusedHive(root, path, reason);
        return {};
    }
    return parse(*text);
}

Hive Hive::parse(std::string_view fileText) {
    if (startsWith(fileText, kUtf8ByteOrderMark)) fileText.remove_prefix(kUtf8ByteOrderMark.size());
    Hive hive;
    bool inKey = false;  // false before the first key line and after a malformed one
    while (!fileText.empty()) {
        size_t end = fileText.find('\n');
        std::string_view line = trim(fileText.substr(0, end));
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        if (line.empty()) continue;

        if (line.front() == '[') {
            std::optional<Key> key = parseKeyLine(line);
            inKey = key.has_value();
            if (key) hive.keys_.push_back(std::move(*key));
            continue;
        }
        if (line.front() != '"' || !inKey) continue;
        if (std::optional<Value> value = parseValueLine(line))
            hive.keys_.back().values.push_back(std::move(*value));
    }
    return hive;
}

RegistryStatus Hive::findKey(std::u16string_view path) const {
    path = trimKeyPath(path);
    if (path.empty()) return RegistryStatus::Ok;
    bool found = false;
    for (const Key& key : keys_) {
        if (sameName(key.path, path)) {
            if (key.denied) return RegistryStatus::AccessDenied;
            found = true;
        } else if (isBelow(key.path, path)) {
            found = true;
        }
    }
    return found ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

const Value* Hive::findValue(std::u16string_view path, std::u16string_view name) const {
    path = trimKeyPath(path);
    const Value* found = nullptr;
    for (const Key& key : keys_) {
        if (!sameName(key.path, path)) continue;
        for (const Value& value : key.values) {
            if (sameName(value.name, name)) found = &value;
        }
    }
    return found;
}

}  // namespace platform::hive
