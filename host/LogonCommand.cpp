// LogonCommand.cpp - `n3vhost logon`: the logon properties built from the arguments (the password
// read from a file or standard input, never from the command line), DbInitialize, DbLogonServer,
// the properties the logon used, DbLogoffServer and DbTerminate, every record released through
// the driver's own release functions.
#include "host/LogonCommand.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "DbInterface.h"
#include "host/DriverLoader.h"
#include "host/HostLogon.h"
#include "platform/CodePage.h"
#include "platform/SecureMemory.h"

namespace host {

const char* const kLogonUsage =
    "n3vhost logon --server S [--database D] [--user U] [--password-file F] [--prompt] "
    "[--async] [--locale L]";

namespace {

// A password file named "-" is standard input.
constexpr const char* kStandardInput = "-";

struct LogonArguments {
    std::string server;
    std::optional<std::string> database;
    std::optional<std::string> user;
    std::optional<std::string> passwordFile;
    bool prompt = false;
    bool asynchronous = false;
    std::string locale;
};

std::u16string utf16(const std::string& text) {
    return platform::narrowToWide(platform::kUtf8CodePage, text);
}

std::string utf8(const char16_t* text) {
    return text != nullptr ? platform::wideToNarrow(platform::kUtf8CodePage, text) : std::string();
}

int refuse(const std::string& why) {
    std::fprintf(stderr, "n3vhost logon: %s\nusage: %s\n", why.c_str(), kLogonUsage);
    return 2;
}

// The arguments, or the refusal's exit status.
std::optional<int> parse(const std::vector<std::string>& arguments, LogonArguments& parsed) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--prompt") {
            parsed.prompt = true;
            continue;
        }
        if (name == "--async") {
            parsed.asynchronous = true;
            continue;
        }
        if (i + 1 == arguments.size()) return refuse(name + " needs a value");
        const std::string& value = arguments[++i];
        if (name == "--server")
            parsed.server = value;
        else if (name == "--database")
            parsed.database = value;
        else if (name == "--user")
            parsed.user = value;
        else if (name == "--password-file")
            parsed.passwordFile = value;
        else if (name == "--locale")
            parsed.locale = value;
        else
            return refuse("unknown argument " + name);
    }
    if (parsed.server.empty()) return refuse("--server is required");
    // The terminal that answers the dialog is standard input, which then carries the password.
    if (parsed.prompt && parsed.passwordFile == kStandardInput)
        return refuse("--prompt cannot read the password from standard input");
    return std::nullopt;
}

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

// The exports the command calls, bound by name.
struct LogonExports {
    decltype(&DbInitialize) initialize = nullptr;
    decltype(&DbTerminate) terminate = nullptr;
    decltype(&DbLogonServer) logOn = nullptr;
    decltype(&DbLogoffServer) logOff = nullptr;
    decltype(&DbFreeLogonInfo) freeLogonInfo = nullptr;
    decltype(&DbFreeErrorInfo) freeErrorInfo = nullptr;

    bool bind(const DriverLoader& loader) {
        initialize = loader.entryAs<decltype(initialize)>("DbInitialize");
        terminate = loader.entryAs<decltype(terminate)>("DbTerminate");
        logOn = loader.entryAs<decltype(logOn)>("DbLogonServer");
        logOff = loader.entryAs<decltype(logOff)>("DbLogoffServer");
        freeLogonInfo = loader.entryAs<decltype(freeLogonInfo)>("DbFreeLogonInfo");
        freeErrorInfo = loader.entryAs<decltype(freeErrorInfo)>("DbFreeErrorInfo");
        return initialize && terminate && logOn && logOff && freeLogonInfo && freeErrorInfo;
    }
};

// "<code> <message>" of a failure, the error record released.
std::string describe(const LogonExports& exports, DbError code, ErrorInfoEntry* error) {
    std::string text = std::to_string(code);
    if (error != nullptr && error->message != nullptr && error->message[0] != u'\0')
        text += " " + utf8(error->message);
    exports.freeErrorInfo(error);
    return text;
}

// Each property the logon used, as Name=value; the password is never shown.
void printUsed(const LogonInfo* used) {
    if (used == nullptr || used->properties == nullptr) return;
    const PropertyCollection& collection = *used->properties;
    for (uint32_t i = 0; i < collection.count; ++i) {
        const Property* property = collection.properties[i];
        if (property == nullptr || (property->flags & kPropertyFlagPassword) != 0) continue;
        const PropertyValue* value = property->value;
        const bool text = value != nullptr && value->kind == kValueScalar &&
                          value->valueType == kDbTypeString && value->data != nullptr;
        std::printf("%s=%s\n", utf8(property->name).c_str(),
                    text ? utf8(static_cast<const char16_t*>(value->data)).c_str() : "");
    }
}

}  // namespace

int runLogon(const std::vector<std::string>& arguments, const std::string& driverPath) {
    LogonArguments parsed;
    if (std::optional<int> refused = parse(arguments, parsed)) return *refused;
    HostLogon logon;
    logon.add(u"Server", utf16(parsed.server));
    if (parsed.database) logon.add(u"Database", utf16(*parsed.database));
    if (parsed.user) logon.add(u"User ID", utf16(*parsed.user));
    if (parsed.passwordFile) {
        std::optional<std::string> password = readPassword(*parsed.passwordFile);
        if (!password) {
            std::fprintf(stderr, "n3vhost logon: cannot read the password from %s\n",
                         parsed.passwordFile->c_str());
            return 1;
        }
        logon.add(u"Password", utf16(*password));
        platform::secureZeroMemory(password->data(), password->size());
    }

    DriverLoader loader;
    std::string message;
    LogonExports exports;
    if (!loader.load(driverPath, DriverLoader::Mode::Lenient, message) || !exports.bind(loader)) {
        std::fprintf(stderr, "n3vhost: %s\n", message.c_str());
        return 1;
    }
    const std::u16string locale = utf16(parsed.locale);
    const InitializeInfo init{sizeof(InitializeInfo), 0, parsed.prompt ? kInitModeInteractive : 0u};
    ErrorInfoEntry* error = nullptr;
    if (DbError code = exports.initialize(&init, locale.c_str(), &error); code != kDbOk) {
        std::fprintf(stderr, "n3vhost: the driver did not start: %s\n",
                     describe(exports, code, error).c_str());
        exports.terminate(locale.c_str(), nullptr);
        return 1;
    }

    const LogonOptions options{sizeof(LogonOptions),
                               parsed.asynchronous ? uint16_t{1} : uint16_t{0}, 0};
    DbServerHandle* server = nullptr;
    LogonInfo* used = nullptr;
    const DbError code =
        exports.logOn(logon.info(), &used, &options, 0, locale.c_str(), &server, &error);
    int status = 0;
    if (code != kDbOk) {
        std::fprintf(stderr, "Logon failed: %s\n", describe(exports, code, error).c_str());
        status = 1;
    } else {
        std::printf("Logged on.\n");
        printUsed(used);
        exports.freeLogonInfo(used);
        error = nullptr;
        if (DbError off = exports.logOff(server, &error); off != kDbOk) {
            std::fprintf(stderr, "Logoff failed: %s\n", describe(exports, off, error).c_str());
            status = 1;
        } else {
            std::printf("Logged off.\n");
        }
    }
    std::fflush(stdout);
    error = nullptr;
    exports.terminate(locale.c_str(), &error);
    exports.freeErrorInfo(error);
    return status;
}

}  // namespace host
