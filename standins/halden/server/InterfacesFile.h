// InterfacesFile.h - where server names are found: lines "name = directory" in the interfaces
// file (HALDEN_INTERFACES, else ~/.config/halden/interfaces, or a path set for the process).
#pragma once

#include <string>

namespace halden {

// The file in use now.
std::string interfacesFilePath();

// Makes every later lookup in this process use `path` (an empty path goes back to the
// environment's).
void overrideInterfacesFile(const std::string& path);

// The directory of a server, or false when the file or the name is missing. A relative
// directory is taken from the interfaces file's folder.
bool findServerDirectory(const std::string& name, std::string& directory);

// Adds the name or changes its directory, under a lock, replacing the file in one step.
bool registerServer(const std::string& name, const std::string& directory, std::string& error);

}  // namespace halden
