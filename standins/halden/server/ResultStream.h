// ResultStream.h - what a sent command gives back, one result after another: its type, its
// columns, and its rows with their values in the datatypes' stored forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ColumnType.h"

namespace halden {

struct ColumnDescription {
    std::string name;
    ColumnType type;
    bool nullable = true;
};

struct ResultHeader {
    int32_t type = 0;  // HAL_RESULT_ROWS and the others
    std::vector<ColumnDescription> columns;
};

// One row: every column's stored bytes in one buffer, or null.
class Row {
  public:
    void clear() {
        bytes_.clear();
        cells_.clear();
        conversionFailed_ = false;
    }
    void appendNull() { cells_.push_back({true, 0, 0}); }
    void append(std::string_view value) {
        cells_.push_back(
            {false, static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(value.size())});
        bytes_.append(value);
    }
    // A column whose value had no form in its datatype: null, and the row says so.
    void appendUnconverted() {
        appendNull();
        conversionFailed_ = true;
    }

    size_t size() const { return cells_.size(); }
    bool isNull(size_t column) const { return cells_[column].null; }
    std::string_view value(size_t column) const {
        const Cell& cell = cells_[column];
        return std::string_view(bytes_).substr(cell.offset, cell.length);
    }
    bool conversionFailed() const { return conversionFailed_; }

  private:
    struct Cell {
        bool null;
        uint32_t offset;
        uint32_t length;
    };
    std::string bytes_;
    std::vector<Cell> cells_;
    bool conversionFailed_ = false;
};

enum class StreamStep {
    Ready,      // a result or a row is there
    End,        // no more results, or no more rows in this one
    Failed,     // an error; its messages went to the connection
    Cancelled,  // interrupted
};

class ResultStream {
  public:
    virtual ~ResultStream() = default;
    // Moves to the next result (the rest of the current one is dropped).
    virtual StreamStep nextResult(ResultHeader& header) = 0;
    // The next row of the current result.
    virtual StreamStep nextRow(Row& row) = 0;
};

}  // namespace halden
