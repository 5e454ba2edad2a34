// LoggerLibraryPath.h - where the logging library lies: the file "trlogger.dll" in the product's
// shared-files folder, which the local machine's registry names.
#pragma once

#include <string>

// The library's path as this platform opens it (UTF-8), or empty when the key, its "CommonFiles"
// value or a usable folder in it is missing, or when the joined path is longer than the 259
// characters a path may have.
std::string FindLoggerLibraryPath();
