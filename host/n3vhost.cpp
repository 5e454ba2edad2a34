// n3vhost.cpp - the command-line host: loads the driver as the report engine does and drives it:
// which of its exports are present, a logon to a server and off again, and a query.
#include <cstdio>
#include <string>
#include <vector>

#include "host/DriverLoader.h"
#include "host/LogonCommand.h"
#include "host/QueryCommand.h"
#include "platform/Module.h"
#include "platform/TerminalFrontEnd.h"

namespace {

// The driver where the build places it, relative to this program's folder (whose path the
// system spells with '/' or '\\').
std::string defaultDriverPath() {
    std::string program = platform::moduleFileName(nullptr);
    std::string folder = program.substr(0, program.find_last_of("/\\") + 1);
    return folder + N3V_DRIVER_FROM_HOST;
}

int usage() {
    std::fprintf(stderr, "usage: n3vhost exports [driver]\n       %s\n       %s\n",
                 host::kLogonUsage, host::kQueryUsage);
    return 2;
}

int listExports(const std::string& path) {
    host::DriverLoader loader;
    std::string message;
    if (!loader.load(path, host::DriverLoader::Mode::Lenient, message)) {
        std::fprintf(stderr, "n3vhost: %s\n", message.c_str());
        return 1;
    }
    for (std::string_view name : host::kDriverExports)
        std::printf("%-28.*s %s\n", static_cast<int>(name.size()), name.data(),
                    loader.entry(name) ? "bound" : "missing");
    return loader.missing().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // The driver's dialogs and message boxes are answered on the terminal, when there is one.
    platform::TerminalFrontEnd terminal = platform::TerminalFrontEnd::forStandardStreams();
    platform::FrontEndScope frontEnd(&terminal);
    std::string command = argv[1];
    if (command == "exports") return listExports(argc > 2 ? argv[2] : defaultDriverPath());
    if (command == "logon")
        return host::runLogon(std::vector<std::string>(argv + 2, argv + argc), defaultDriverPath());
    if (command == "query")
        return host::runQuery(std::vector<std::string>(argv + 2, argv + argc), defaultDriverPath());
    return usage();
}
