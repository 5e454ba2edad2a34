// LogonArguments.cpp - the shared logon options of n3vhost: parsed one by one, checked together,
// and turned into logon properties with the password read from a file or standard input, never
// from the command line.
#include "host/LogonArguments.h"

#include <fstream>
#include <iostream>

#include "host/HostText.h"
#include "platform/SecureMemory.h"

namespace host {

const char* const kLogonOptionsUsage =
    "--server S [--database D] [--user U] [--password-file F] [--prompt] [--async] [--locale L]";

namespace {

// A password file named "-" is standard input.
constexpr const char* kStandardInput = "-";

// The first line of the password file, without its line end; none when it cannot be read.
std::optional<std::string> readPassword(const std::string& file) {
    std::string line;
    if (file == kStandardInput) {
        if (!std::getline(std::cin, line) && line.empty()) return std::nullopt;
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in || (!std::getline(in, line) && line.empty())) return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

ArgumentTaken takeLogonArgument(const std::vector<std::string>& arguments, size_t& i,
                                LogonArguments& parsed, std::string& why) {
    const std::string& name = arguments[i];
    if (name == "--prompt") {
        parsed.prompt = true;
        return ArgumentTaken::Yes;
    }
    if (name == "--async") {
        parsed.asynchronous = true;
        return ArgumentTaken::Yes;
    }
    std::string* text = nullptr;
    std::optional<std::string>* optional = nullptr;
    if (name == "--server")
        text = &parsed.server;
    else if (name == "--locale")
        text = &parsed.locale;
    else if (name == "--database")
        optional = &parsed.database;
    else if (name == "--user")
        optional = &parsed.user;
    else if (name == "--password-file")
        optional = &parsed.passwordFile;
    else
        return ArgumentTaken::No;
    if (i + 1 == arguments.size()) {
        why = name + " needs a value";
        return ArgumentTaken::Refused;
    }
    const std::string& value = arguments[++i];
    if (text != nullptr)
        *text = value;
    else
        *optional = value;
    return ArgumentTaken::Yes;
}

std::optional<std::string> checkLogonArguments(const LogonArguments& parsed) {
    if (parsed.server.empty()) return "--server is required";
    // The terminal that answers the dialog is standard input, which then carries the password.
    if (parsed.prompt && parsed.passwordFile == kStandardInput)
        return "--prompt cannot read the password from standard input";
    return std::nullopt;
}

bool fillLogon(const LogonArguments& parsed, HostLogon& logon, std::string& why) {
    logon.add(u"Server", utf16(parsed.server));
    if (parsed.database) logon.add(u"Database", utf16(*parsed.database));
    if (parsed.user) logon.add(u"User ID", utf16(*parsed.user));
    if (!parsed.passwordFile) return true;
    std::optional<std::string> password = readPassword(*parsed.passwordFile);
    if (!password) {
        why = "cannot read the password from " + *parsed.passwordFile;
        return false;
    }
    logon.add(u"Password", utf16(*password));
    platform::secureZeroMemory(password->data(), password->size());
    return true;
}

}  // namespace host
