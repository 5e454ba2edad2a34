// ClauseOutput.h - where a clause writer of the SQL text builder puts its text. Every writer runs
// twice over the same query: measuring (only the length grows) and writing (the text grows too),
// so that both passes take exactly the same steps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ClauseOutput {
  public:
    static ClauseOutput Measuring() { return ClauseOutput(true); }
    static ClauseOutput Writing() { return ClauseOutput(false); }

    bool measuring() const { return measuring_; }
    // The length so far, in both passes.
    size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // The text so far; empty while measuring.
    const std::string& text() const { return text_; }
    std::string& text() { return text_; }

    void append(std::string_view piece) {
        length_ += piece.size();
        if (!measuring_) text_.append(piece);
    }
    void append(const ClauseOutput& piece) {
        length_ += piece.length_;
        if (!measuring_) text_.append(piece.text_);
    }
    // An empty output of the same pass, for a piece that is kept only when it writes something.
    ClauseOutput scratch() const { return ClauseOutput(measuring_); }

  private:
    explicit ClauseOutput(bool measuring) : measuring_(measuring) {}

    bool measuring_;
    size_t length_ = 0;
    std::string text_;
};
