// StyleWords.h - the control kinds and style words of the resource text format, and the window
// and control style bits each stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ResourceTable.h"

namespace rescompile {

// The kind a control line starts with ("label", "edit", "combo" ...), or none.
std::optional<platform::ControlKind> controlKindOfWord(const std::string& word);

// The style bits a control of that kind has before any style word.
uint32_t defaultControlStyle(platform::ControlKind kind);

// The bits of one style word for a control of that kind, or none when the word does not apply.
std::optional<uint32_t> controlStyleOfWord(platform::ControlKind kind, const std::string& word);

// The style of every dialog: a modal pop-up with a caption and a system menu; DS_SETFONT is
// added when the dialog names a font.
uint32_t defaultDialogStyle();

}  // namespace rescompile
