// LogFileFormat.h - where the logging library finds its settings and how its log file reads: one
// record a line, the entry's name and then its arguments in their order, separated by tabs.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace trlogger {

// The library's own key under the local machine's root and its values: the log file (a string
// or an expandable string; without it records go nowhere), the level (a dword, read as signed,
// 0 when missing) and the assertion switch (a dword, on when not 0, off when missing).
inline constexpr const char* kSettingsKey =
    "Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\Tarsel Zuzeriz\\Logging";
inline constexpr const char16_t* kLogFileValue = u"LogFile";
inline constexpr const char16_t* kLevelValue = u"LoggingLevel";
inline constexpr const char16_t* kAssertionsValue = u"Assertions";

// Records are UTF-8. Numbers are signed decimals, data words "0x" and eight hexadecimal digits,
// the assertion switch 0 or 1, and a null text "(null)". Inside a field a backslash, a tab, a
// line feed and a carriage return are written as "\\", "\t", "\n" and "\r".
inline constexpr char kFieldSeparator = '\t';
inline constexpr const char* kNullText = "(null)";

// Each character that a field escapes, and the letter that follows the backslash for it.
struct Escape {
    char character, letter;
};
inline constexpr Escape kEscapes[] = {{'\\', '\\'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

inline std::string escapeField(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        const Escape* escape = nullptr;
        for (const Escape& e : kEscapes)
            if (e.character == c) escape = &e;
        if (escape == nullptr) {
            escaped += c;
            continue;
        }
        escaped += '\\';
        escaped += escape->letter;
    }
    return escaped;
}

// Undoes escapeField; a backslash before any other letter (or at the end) stays as it is.
inline std::string unescapeField(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        const Escape* escape = nullptr;
        if (field[i] == '\\' && i + 1 < field.size())
            for (const Escape& e : kEscapes)
                if (e.letter == field[i + 1]) escape = &e;
        if (escape == nullptr) {
            text += field[i];
            continue;
        }
        text += escape->character;
        ++i;
    }
    return text;
}

// One line of the log file as its fields, unescaped: the entry's name first.
using LogRecord = std::vector<std::string>;

inline LogRecord parseRecord(std::string_view line) {
    LogRecord fields;
    size_t start = 0;
    while (true) {
        size_t end = line.find(kFieldSeparator, start);
        fields.push_back(unescapeField(line.substr(start, end - start)));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// Every record of a log file; none when the file is missing.
inline std::vector<LogRecord> readLogFile(const std::string& path) {
    std::vector<LogRecord> records;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) records.push_back(parseRecord(line));
    return records;
}

}  // namespace trlogger
