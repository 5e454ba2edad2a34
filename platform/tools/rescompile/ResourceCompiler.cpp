// ResourceCompiler.cpp - the build's resource compiler: reads a module's resource text files and
// its translations and writes the C++ table that the module exports.
//   n3vrescomp --output <file.cpp> <resource file>... [--translation <file>]...
// Resource files are read in the order given, then the translations; the output is written only
// when every file was read without a fault.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ScriptReader.h"
#include "TableWriter.h"

namespace {

struct Arguments {
    std::string output;
    std::vector<std::string> resources;
    std::vector<std::string> translations;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool takesValue = arg == "--output" || arg == "--translation";
        if (takesValue && i + 1 >= argc) return false;
        if (arg == "--output") {
            args.output = argv[++i];
        } else if (arg == "--translation") {
            args.translations.push_back(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else {
            args.resources.push_back(arg);
        }
    }
    return !args.output.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::cerr << "usage: n3vrescomp --output <file.cpp> <resource file>... [--translation <file>]...\n";
        return 2;
    }
    rescompile::ResourceSet set;
    std::vector<std::string> sources;
    try {
        for (const auto& path : args.resources) {
            rescompile::readResourceFile(path, set);
            sources.push_back(path);
        }
        for (const auto& path : args.translations) {
            rescompile::readTranslationFile(path, set);
            sources.push_back(path + " (translation)");
        }
    } catch (const rescompile::ScriptError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::ofstream out(args.output, std::ios::binary | std::ios::trunc);
    if (out) rescompile::writeTable(set, sources, out);
    out.close();
    if (!out) {
        std::cerr << args.output << ": cannot write the table\n";
        return 1;
    }
    return 0;
}
