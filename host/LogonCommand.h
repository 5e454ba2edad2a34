// LogonCommand.h - `n3vhost logon`: logs on to a server through the driver and off again, as a
// host does, and says what the logon used.
#pragma once

#include <string>
#include <vector>

namespace host {

// Runs the command with its arguments (after "logon") against the driver at `driverPath`: 0 when
// the logon and the logoff succeeded, 1 when the driver or the logon failed, 2 for arguments it
// cannot use. Output goes to standard output, failures to standard error.
int runLogon(const std::vector<std::string>& arguments, const std::string& driverPath);

// The usage line of the command.
extern const char* const kLogonUsage;

}  // namespace host
