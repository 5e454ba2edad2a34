// ReceivedCommands.h - the statements a connection of the Halden stand-in received, as its
// control interface keeps them: what the tests of the legacy driver and the end-to-end tests
// compare with the statements they expect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "halden/control.h"

namespace n3vtest {

// The texts connection `id` sent, in order, each whole.
inline std::vector<std::string> CommandTextsOf(int32_t id) {
    std::vector<std::string> texts;
    const int32_t count = hal_ctl_command_count(id);
    for (int32_t index = 1; index <= count; ++index) {
        const int32_t length = hal_ctl_command_text(id, index, nullptr, 0);
        std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
        if (length > 0) hal_ctl_command_text(id, index, text.data(), length + 1);
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace n3vtest
