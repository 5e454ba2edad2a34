// TestHives.h - the registry of one test: machine and user hive files of its own, empty at first,
// in its scratch folder and named by the registry's variables until the test ends.
#pragma once

#include <string>

#include "ScratchFolder.h"

// The product's keys under the local machine, as a hive file names them.
inline constexpr const char* kTestingKey =
    "Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\TESTING";
inline constexpr const char* kSharedKey =
    "Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\Shared";

class TestHives {
  public:
    // Replaces the whole of the local machine's (the user's) hive by `text`.
    void writeMachine(const std::string& text) const { scratch_.write("machine.reg", text); }
    void writeUser(const std::string& text) const { scratch_.write("user.reg", text); }

    const n3vtest::ScratchFolder& scratch() const { return scratch_; }

  private:
    n3vtest::ScratchFolder scratch_;
    std::string machineHive_ = scratch_.write("machine.reg", "");
    std::string userHive_ = scratch_.write("user.reg", "");
    n3vtest::ScopedVariable machineVariable_{"N3V_REGISTRY_MACHINE", machineHive_.c_str()};
    n3vtest::ScopedVariable userVariable_{"N3V_REGISTRY_USER", userHive_.c_str()};
};
