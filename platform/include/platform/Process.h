// Process.h - running another program to its end, as hosts and tests run the driver's programs:
// its arguments, what it reads on standard input, variables of its own in its environment, and
// what it wrote to standard output and standard error; and the memory this process holds.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/Abi.h"

namespace platform {

struct ProgramRun {
    bool started = false;  // false: the program could not be started (the texts then empty)
    int exitCode = -1;     // its exit status; -1 when it did not end by exiting
    std::string output;    // standard output, as written
    std::string errors;    // standard error, as written
};

// Runs `program` (a path) with `arguments` and waits for it to end. Its environment is this
// process's with each of `environment` set (name, value) on top; `input` is its standard input,
// closed after the last byte, so a program that reads on sees its end.
PLATFORM_API ProgramRun runProgram(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& input = std::string(),
                                   const std::vector<std::pair<std::string, std::string>>&
                                       environment = {});

// The bytes of this process's memory resident now (what a benchmark watches for growth); 0 when
// the system does not tell.
PLATFORM_API size_t residentMemoryBytes();

}  // namespace platform
