// TableWriter.h - writes a ResourceSet as C++ source: constant arrays and the one exported
// ResourceTable of the module.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ResourceModel.h"

namespace rescompile {

// `sources` are named in the opening comment of the generated file.
void writeTable(const ResourceSet& set, const std::vector<std::string>& sources, std::ostream& out);

}  // namespace rescompile
