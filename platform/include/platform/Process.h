// Process.h - running another program to its end, as hosts and tests run the driver's programs:
// its arguments, what it reads on standard input, its environment, a time limit, and what it
// wrote to standard output and standard error; and the memory this process holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Abi.h"

namespace platform {

struct ProgramRun {
    bool started = false;  // false: the program could not be started (the texts then empty)
    bool stopped = false;  // true: it outran its time limit and was ended (exitCode then -1)
    int exitCode = -1;     // its exit status; -1 when it did not end by exiting
    std::string output;    // standard output, as written
    std::string errors;    // standard error, as written
};

// How a program runs beyond its arguments.
struct ProgramSettings {
    std::string input;  // its standard input, closed after the last byte
    // Its environment: this process's, with each of `environment` set (name, value) on top and
    // each of `removed` taken out.
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> removed;
    // Milliseconds it may run; past them it is ended, and what it wrote so far is answered.
    // 0: no limit.
    uint32_t timeLimitMs = 0;
};

// Runs `program` (a path) with `arguments` and waits for it to end (or its time limit). Its
// standard input is the settings' input, so a program that reads on sees its end.
PLATFORM_API ProgramRun runProgram(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const ProgramSettings& settings);

// The same without a time limit: `input` as its standard input, `environment` set on top.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& input = std::string(),
                             const std::vector<std::pair<std::string, std::string>>& environment =
                                 {}) {
    ProgramSettings settings;
    settings.input = input;
    settings.environment = environment;
    return runProgram(program, arguments, settings);
}

// The bytes of this process's memory resident now (what a benchmark watches for growth); 0 when
// the system does not tell.
PLATFORM_API size_t residentMemoryBytes();

}  // namespace platform
