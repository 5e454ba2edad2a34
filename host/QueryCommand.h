// QueryCommand.h - `n3vhost query`: logs on, runs a query through the driver, prints its records
// and logs off again, as a host does.
#pragma once

#include <string>
#include <vector>

namespace host {

// Runs the command with its arguments (after "query"): 0 when the query ran and every record was
// read, 1 when the driver, the logon or the query failed, 2 for arguments it cannot use. Each
// record is one line of standard output, its fields in the order given, separated by tabs, in
// UTF-8; a null value is empty. Failures go to standard error.
int runQuery(const std::vector<std::string>& arguments, const std::string& driverPath);

// The usage text of the command.
extern const char* const kQueryUsage;

}  // namespace host
