// FakeJournal.h - what the fake client libraries share: each call they take is written as one
// line to standard output (which the probe shares, so the lines interleave in call order), and a
// call named in FAKE_CLIENT_FAIL answers failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Abi.h"
#include "platform/Module.h"

namespace fake {

inline constexpr int32_t kSucceed = 1;
inline constexpr int32_t kFail = 0;

// True when the space-separated list in FAKE_CLIENT_FAIL names `entry`.
inline bool isFailing(const char* entry) {
    const char* failing = std::getenv("FAKE_CLIENT_FAIL");
    if (failing == nullptr) return false;
    return (" " + std::string(failing) + " ").find(" " + std::string(entry) + " ") !=
           std::string::npos;
}

// Writes "entry arguments -> answer" and answers.
inline int32_t call(const char* entry, const std::string& arguments) {
    const int32_t answer = isFailing(entry) ? kFail : kSucceed;
    std::printf("%s%s%s -> %d\n", entry, arguments.empty() ? "" : " ", arguments.c_str(), answer);
    return answer;
}

// The entry routine of a fake: writes "attach <file>" and "detach <file>".
inline int entryRoutine(void* module, uint32_t reason) {
    std::string file = platform::moduleFileName(module);
    file = file.substr(file.find_last_of("/\\") + 1);
    if (reason == platform::kProcessAttach) std::printf("attach %s\n", file.c_str());
    if (reason == platform::kProcessDetach) std::printf("detach %s\n", file.c_str());
    return 1;
}

}  // namespace fake
