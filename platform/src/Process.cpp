// Process.cpp - runProgram over posix_spawn: three pipes, one poll loop that writes the input and
// reads both outputs as they come (so no pipe fills up while the other is waited on) until the
// time limit, past which the program is killed, then the exit status.
#include "platform/Process.h"

#include <cstdio>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

// The two ends of a pipe, closed when they go.
struct Pipe {
    int ends[2] = {-1, -1};
    bool open() { return ::pipe(ends) == 0; }
    void close(int end) {
        if (ends[end] >= 0) ::close(ends[end]);
        ends[end] = -1;
    }
    ~Pipe() {
        close(0);
        close(1);
    }
};

constexpr int kRead = 0;
constexpr int kWrite = 1;

// This process's environment with the caller's variables replacing (or joining) its own, and
// those it removes left out.
std::vector<std::string> environmentWith(const ProgramSettings& settings) {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = std::find(settings.removed.begin(), settings.removed.end(), name) !=
                        settings.removed.end();
        for (const auto& override : settings.environment)
            replaced = replaced || override.first == name;
        if (!replaced) variables.push_back(variable);
    }
    for (const auto& override : settings.environment)
        variables.push_back(override.first + "=" + override.second);
    return variables;
}

// What poll waits at most before the deadline is looked at again: -1 without a time limit.
int pollWait(bool limited, std::chrono::steady_clock::time_point deadline) {
    if (!limited) return -1;
    // Rounded up: poll never ends before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads what is there into `text`; false at the end of the output (or a failure).
bool readSome(int descriptor, std::string& text) {
    char buffer[4096];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    text.append(buffer, static_cast<size_t>(got));
    return true;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramSettings& settings) {
    const std::string& input = settings.input;
    const bool limited = settings.timeLimitMs != 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.timeLimitMs);
    ProgramRun run;
    Pipe in, out, err;
    if (!in.open() || !out.open() || !err.open()) return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.ends[kRead], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.ends[kWrite], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.ends[kWrite], STDERR_FILENO);
    for (Pipe* pipe : {&in, &out, &err}) {
        posix_spawn_file_actions_addclose(&actions, pipe->ends[kRead]);
        posix_spawn_file_actions_addclose(&actions, pipe->ends[kWrite]);
    }
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = environmentWith(settings);
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<char*> envp = pointersTo(variables);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    run.started = true;
    in.close(kRead);
    out.close(kWrite);
    err.close(kWrite);

    // A child that stops reading early must not end this process through SIGPIPE.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    size_t written = 0;
    if (input.empty()) in.close(kWrite);
    while (out.ends[kRead] >= 0 || err.ends[kRead] >= 0) {
        pollfd watched[3] = {{out.ends[kRead], POLLIN, 0},
                             {err.ends[kRead], POLLIN, 0},
                             {in.ends[kWrite], POLLOUT, 0}};
        const int ready = ::poll(watched, 3, pollWait(limited && !run.stopped, deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) {
            // Out of time: the program is ended; its outputs close with it.
            ::kill(child, SIGKILL);
            run.stopped = true;
            in.close(kWrite);
            continue;
        }
        if (watched[0].revents != 0 && !readSome(out.ends[kRead], run.output)) out.close(kRead);
        if (watched[1].revents != 0 && !readSome(err.ends[kRead], run.errors)) err.close(kRead);
        if (watched[2].revents != 0) {
            // A pipe that polls writable takes PIPE_BUF bytes without blocking; more could wait
            // on a child that is itself waiting for its outputs to be read.
            const size_t piece = std::min<size_t>(input.size() - written, PIPE_BUF);
            const ssize_t put = ::write(in.ends[kWrite], input.data() + written, piece);
            if (put > 0) written += static_cast<size_t>(put);
            if (put < 0 && errno != EINTR) written = input.size();
            if (written == input.size()) in.close(kWrite);
        }
    }
    in.close(kWrite);
    sigaction(SIGPIPE, &previous, nullptr);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

size_t residentMemoryBytes() {
    // The second number of statm: the resident pages.
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long long total = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &total, &resident);
    std::fclose(statm);
    if (read != 2) return 0;
    return static_cast<size_t>(resident * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)));
}

}  // namespace platform
