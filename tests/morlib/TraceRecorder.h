// TraceRecorder.h - a trace manager of the test's own, installed for one test: sinks that record
// what they are given, named so that the map's order shows, and the manager taken away again
// however the test ends.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "morlib/STraceManager.h"

// One write a sink received.
struct TraceWrite {
    std::string sink;
    int level;
    std::string text;
    bool operator==(const TraceWrite&) const = default;
};

class RecordingSink : public MorlibKQ500::STraceSink {
  public:
    RecordingSink(std::string name, bool enabled, std::vector<TraceWrite>* log)
        : name_(std::move(name)), enabled_(enabled), log_(log) {}

    bool isEnabled() const override { return enabled_; }
    void write(int level, const MorlibKQ500::SAnsiString& text) override {
        log_->push_back({name_, level, std::string(text.c_str(), text.getLength())});
        if (onWrite) onWrite();
    }

    // Runs after each write (a sink that traces in turn).
    std::function<void()> onWrite;

  private:
    std::string name_;
    bool enabled_;
    std::vector<TraceWrite>* log_;
};

class TraceRecorder {
  public:
    TraceRecorder() { MorlibKQ500::g_pTraceManager = &manager_; }
    ~TraceRecorder() { MorlibKQ500::g_pTraceManager = nullptr; }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    MorlibKQ500::STraceManager& manager() { return manager_; }
    std::vector<TraceWrite>& writes() { return writes_; }

    // A sink under `name`; the manager's map holds it.
    RecordingSink* addSink(const std::string& name, bool enabled = true) {
        auto* sink = new RecordingSink(name, enabled, &writes_);
        manager_.sinks[MorlibKQ500::SAnsiString(name.c_str())] = sink;
        return sink;
    }

    // Level 0 open and assertions reported, with one enabled sink "sink".
    RecordingSink* reportEverything() {
        manager_.levelBits = 1;
        manager_.assertionsEnabled = 1;
        return addSink("sink");
    }

  private:
    std::vector<TraceWrite> writes_;
    MorlibKQ500::STraceManager manager_;
};
