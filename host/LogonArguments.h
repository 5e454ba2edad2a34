// LogonArguments.h - the logon options the commands of n3vhost share (server, database, user, a
// password file, prompt, asynchronous commands, locale) and the logon properties made of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/HostLogon.h"

namespace host {

// The usage text of the logon options.
extern const char* const kLogonOptionsUsage;

struct LogonArguments {
    std::string server;
    std::optional<std::string> database;
    std::optional<std::string> user;
    std::optional<std::string> passwordFile;  // "-" is standard input
    bool prompt = false;
    bool asynchronous = false;
    std::string locale;
};

enum class ArgumentTaken { No, Yes, Refused };

// Takes the logon option at arguments[i], with its value: Yes and `i` at the value's index, No
// for an argument that is no logon option, Refused (with `why`) for an option without its value.
ArgumentTaken takeLogonArgument(const std::vector<std::string>& arguments, size_t& i,
                                LogonArguments& parsed, std::string& why);

// Why the options cannot be used together, or none.
std::optional<std::string> checkLogonArguments(const LogonArguments& parsed);

// The logon properties of the options, the password read from its file (its first line): false
// with `why` when the file cannot be read.
bool fillLogon(const LogonArguments& parsed, HostLogon& logon, std::string& why);

}  // namespace host
