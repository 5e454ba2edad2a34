// ScriptReader.h - reads resource text files into a ResourceSet: the module's own files first,
// then translations, which may only replace texts that the module's files define.
#pragma once

#include <stdexcept>
#include <string>

#include "ResourceModel.h"

namespace rescompile {

// A fault in a resource file; the message starts with "file:line: ".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one file that defines resources (strings, dialog, binary blocks). Throws ScriptError.
void readResourceFile(const std::string& path, ResourceSet& set);

// Reads one translation file (strings and translate blocks) and applies it to the set.
void readTranslationFile(const std::string& path, ResourceSet& set);

}  // namespace rescompile
