// Journal.cpp - the lines the test modules record, under a lock: modules record from any thread.
#include "Journal.h"

#include <mutex>
#include <vector>

namespace journal {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_lines;

}  // namespace

void record(const std::string& line) {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_lines.push_back(line);
}

std::string take() {
    std::lock_guard<std::mutex> hold(g_mutex);
    std::string joined;
    for (const std::string& line : g_lines) {
        if (!joined.empty()) joined += "; ";
        joined += line;
    }
    g_lines.clear();
    return joined;
}

}  // namespace journal
