// InterfacesFile.cpp - reading and updating the interfaces file; updates take a lock file and
// rename a complete new file into place, so a reader never sees half a file.
#include "InterfacesFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "PosixCalls.h"

namespace halden {
namespace {

// Maps server names to directories through a text file of "name = directory" lines. Lookups and
// updates first settle the path: a process-wide override guarded by its mutex, then the
// environment variable, then the home folder. A lookup reads without a lock and stops at the first
// matching line. An update holds an exclusive lock on a side file while it reads the lines, writes
// a complete copy and renames that over the original.
struct Override {
    std::mutex mutex;
    std::string path;
};

Override& processOverride() {
    static Override value;
    return value;
}

std::string trim(const std::string& text) {
    // The set includes '\r', so lines that end in CRLF parse like those that end in LF; getline
    // has already removed the '\n'.
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Splits "name = directory"; false for blank lines, comments and lines without '='.
bool parseLine(const std::string& line, std::string& name, std::string& directory) {
    std::string text = trim(line);
    if (text.empty() || text[0] == '#') return false;
    // Only the first '=' splits, so "a = /x=y" gives the name "a" and the directory "/x=y".
    size_t equals = text.find('=');
    if (equals == std::string::npos) return false;
    name = trim(text.substr(0, equals));
    directory = trim(text.substr(equals + 1));
    return !name.empty() && !directory.empty();
}

// Holds an exclusive flock for the object's lifetime; closing the descriptor releases it, and the
// lock file itself stays on disk.
class FileLock {
  public:
    explicit FileLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        // Waits while another holder has the lock; a failed call closes the descriptor so that
        // held() answers false.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

}  // namespace

std::string interfacesFilePath() {
    {
        Override& current = processOverride();
        std::lock_guard<std::mutex> lock(current.mutex);
        if (!current.path.empty()) return current.path;
    }
    if (const char* path = std::getenv("HALDEN_INTERFACES"); path != nullptr && *path != '\0')
        return path;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config/halden/interfaces";
}

void overrideInterfacesFile(const std::string& path) {
    Override& current = processOverride();
    std::lock_guard<std::mutex> lock(current.mutex);
    current.path = path;
}

bool findServerDirectory(const std::string& name, std::string& directory) {
    std::string path = interfacesFilePath();
    std::ifstream file(path);
    if (!file) return false;
    std::string line, entryName, entryDirectory;
    while (std::getline(file, line)) {
        if (!parseLine(line, entryName, entryDirectory) || entryName != name) continue;
        std::filesystem::path found(entryDirectory);
        // With the file at /etc/h/interfaces, the entry "data/a" becomes /etc/h/data/a.
        if (found.is_relative()) found = std::filesystem::path(path).parent_path() / found;
        directory = found.lexically_normal().string();
        return true;
    }
    return false;
}

bool registerServer(const std::string& name, const std::string& directory, std::string& error) {
    // Refuses names that parseLine would not read back unchanged: '=' would end the name early, a
    // leading '#' would make the line a comment, and outer blanks would be trimmed.
    if (name.empty() || name.find_first_of("=#\r\n") != std::string::npos || trim(name) != name ||
        directory.empty() || directory.find_first_of("\r\n") != std::string::npos) {
        error = "a server name and a directory of one line each are needed";
        return false;
    }
    std::string path = interfacesFilePath();
    std::error_code ignored;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    // The lock is on a separate file because the rename below replaces the interfaces file, and a
    // lock on the old one would not hold back a process opening the new one.
    FileLock lock(path + ".lock");
    if (!lock.held()) {
        error = "cannot lock " + path + ".lock";
        return false;
    }
    std::vector<std::string> lines;
    bool replaced = false;
    {
        std::ifstream file(path);
        std::string line, entryName, entryDirectory;
        while (std::getline(file, line)) {
            // The first entry of this name is rewritten in place and later duplicates are dropped;
            // other lines, comments included, are kept as they are.
            if (parseLine(line, entryName, entryDirectory) && entryName == name) {
                if (replaced) continue;
                line = name + " = " + directory;
                replaced = true;
            }
            lines.push_back(line);
        }
    }
    if (!replaced) lines.push_back(name + " = " + directory);
    std::string temporary = path + ".new." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
        // Flushing brings out a write error, such as a full disk, before the rename can replace
        // the good file.
        if (!out.flush()) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    // On success rename clears the code, so an error left by create_directories is not mistaken
    // for one here.
    std::filesystem::rename(temporary, path, ignored);
    if (ignored) {
        error = "cannot replace " + path + ": " + ignored.message();
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace halden
