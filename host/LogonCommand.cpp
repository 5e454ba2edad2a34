// LogonCommand.cpp - `n3vhost logon`: the logon properties built from the arguments, DbInitialize,
// DbLogonServer, the properties the logon used, DbLogoffServer and DbTerminate.
#include "host/LogonCommand.h"

#include <cstdio>
#include <optional>

#include "DbInterface.h"
#include "host/HostSession.h"
#include "host/HostText.h"
#include "host/LogonArguments.h"

namespace host {

// Runs one logon from arguments to exit status: the options are parsed and checked, turned into
// logon properties, and used for a logon and logoff through a HostSession. Bad arguments end with
// status 2 and the usage text, later failures with status 1. Early returns leave the cleanup to
// the session's destructor.
const char* const kLogonUsage =
    "n3vhost logon --server S [--database D] [--user U] [--password-file F] [--prompt] "
    "[--async] [--locale L]";

namespace {

int refuse(const std::string& why) {
    std::fprintf(stderr, "n3vhost logon: %s\nusage: %s\n", why.c_str(), kLogonUsage);
    return 2;
}

// The arguments, or the refusal's exit status.
std::optional<int> parse(const std::vector<std::string>& arguments, LogonArguments& parsed) {
    std::string why;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // takeLogonArgument moves i onto the option's value, and the loop then steps past it: for
        // "--server S --prompt" i goes from 0 to 1, then to 2.
        switch (takeLogonArgument(arguments, i, parsed, why)) {
        case ArgumentTaken::Yes:
            continue;
        case ArgumentTaken::Refused:
            return refuse(why);
        case ArgumentTaken::No:
            return refuse("unknown argument " + arguments[i]);
        }
    }
    if (std::optional<std::string> conflict = checkLogonArguments(parsed)) return refuse(*conflict);
    return std::nullopt;
}

// Each property the logon used, as Name=value; the password is never shown.
void printUsed(const LogonInfo* used) {
    if (used == nullptr || used->properties == nullptr) return;
    const PropertyCollection& collection = *used->properties;
    for (uint32_t i = 0; i < collection.count; ++i) {
        const Property* property = collection.properties[i];
        if (property == nullptr || (property->flags & kPropertyFlagPassword) != 0) continue;
        const PropertyValue* value = property->value;
        // Only scalar strings can be read as UTF-16 text; a property of another kind is printed
        // with nothing after the equals sign.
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
    std::string why;
    // Done before the driver is loaded, so an unreadable password file fails without starting
    // anything.
    if (!fillLogon(parsed, logon, why)) {
        std::fprintf(stderr, "n3vhost logon: %s\n", why.c_str());
        return 1;
    }
    // Declared after logon and therefore destroyed first, so the driver is ended while the logon
    // properties still exist.
    HostSession session;
    if (!session.start(driverPath, parsed, why)) {
        std::fprintf(stderr, "n3vhost: %s\n", why.c_str());
        return 1;
    }
    LogonInfo* used = nullptr;
    if (session.logOn(logon, &used, why) != kDbOk) {
        std::fprintf(stderr, "Logon failed: %s\n", why.c_str());
        return 1;
    }
    std::printf("Logged on.\n");
    printUsed(used);
    // Must follow printUsed, which reads from this record.
    session.exports().freeLogonInfo(used);
    if (session.logOff(why) != kDbOk) {
        std::fprintf(stderr, "Logoff failed: %s\n", why.c_str());
        return 1;
    }
    std::printf("Logged off.\n");
    // Flushed before the return, ahead of the session's destructor calling into the driver to
    // terminate it.
    std::fflush(stdout);
    return 0;
}

}  // namespace host
