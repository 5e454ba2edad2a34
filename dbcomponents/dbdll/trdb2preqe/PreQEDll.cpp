// PreQEDll.cpp - the version judgement of a legacy driver's interface and the release of its
// module.
#include "PreQEDll.h"

#include "trdb_n3v/Logger.h"

namespace {

constexpr uint16_t kCurrentMajor = 1;
constexpr uint16_t kCurrentMinors[] = {8, 52};
constexpr uint16_t kFirstUnknownMinor = 53;

// The assertion site of an unknown interface version.
constexpr const char* kAssertSource = "PreQEDll";
constexpr int32_t kUnknownVersionLine = 88;

}  // namespace

uint32_t PreQEDll::Unload() {
    if (module_ != nullptr) {
        platform::freeLibrary(module_);
        module_ = nullptr;
    }
    return 0;
}

void PreQEDll::CheckVersion(uint16_t major, uint16_t minor) {
    if (major == kCurrentMajor) {
        for (uint16_t current : kCurrentMinors) {
            if (minor == current) return;
        }
        if (minor < kFirstUnknownMinor) {
            oldVersion_ = 1;
            return;
        }
    }
    LogAssertIfEnabled(kAssertSource, kUnknownVersionLine, "FALSE");
}

uint8_t PreQEDll::IsOldVersion() {
    return oldVersion_;
}
