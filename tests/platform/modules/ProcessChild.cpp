// ProcessChild.cpp - the program the process tests run: its arguments one a line and the value of
// N3V_CHILD_VALUE on standard output, its standard input copied to standard error, and the exit
// status its first argument names; with "hang" as its first argument it then waits for ever.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) std::printf("%s\n", argv[i]);
    const char* value = std::getenv("N3V_CHILD_VALUE");
    std::printf("value=%s\n", value != nullptr ? value : "(none)");
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "hang") == 0) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    for (int c = std::getchar(); c != EOF; c = std::getchar()) std::fputc(c, stderr);
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
